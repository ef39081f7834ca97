// Note window (TDrawNoteKFrm).
#pragma once

#include <QDialog>
#include <QImage>

class QAction;

namespace velmora {

class NotePage;

// A handwritten note: a 640 x 480 page in a white box, white or showing the cell's picture, on
// which the finger writes in red. The menu "ファイル(&F)" holds "Clear" (Ctrl+C: the starting
// picture again in mode "photo", else a white page) and "Save" (Ctrl+S: the page as a JPEG into
// the window's file, then closed with Accepted). The close box cancels.
class TDrawNoteKFrm : public QDialog
{
    Q_OBJECT

public:
    // `startPicture` is the picture the page starts from (none when empty). Throws
    // velmora::Error naming it when it cannot be read.
    TDrawNoteKFrm(const QString &startPicture, const QString &mode, const QString &fileName,
                  QWidget *parent = nullptr);

    NotePage *page() const { return m_page; }
    QAction *clearAction() const { return m_clear; }
    QAction *saveAction() const { return m_save; }
    // Why the note could not be saved; empty when nothing failed. The window closes as
    // cancelled then.
    QString saveError() const { return m_saveError; }

    void clearPage();
    void savePage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_startPicture;
    QString m_mode;
    QString m_fileName;
    QString m_saveError;
    NotePage *m_page;
    QAction *m_clear;
    QAction *m_save;
};

} // namespace velmora
