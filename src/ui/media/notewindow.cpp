/*
 * Builds the note dialog: a NotePage in a frameless white scroll area that fills the dialog, and a
 * menu bar with Clear and Save. The starting picture loads in the constructor, so a load Error
 * leaves the constructor. clearPage loads the picture again in mode "photo". savePage writes the
 * page, then closes Accepted, or keeps the error text and closes Rejected.
 */
#include "ui/media/notewindow.h"

#include "core/common/error.h"
#include "ui/media/desktopcentre.h"
#include "ui/media/notepage.h"
#include "ui/media/picturefile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Four pixels more than the page each way.
constexpr int kClientWidth = 644;
constexpr int kClientHeight = 484;

QImage pictureIfAny(const QString &file)
{
    // An empty name or a path that is not a regular file gives a null picture, and so a white
    // page, without an error.
    return !file.isEmpty() && QFileInfo(file).isFile() ? loadPicture(file) : QImage();
}

} // namespace

TDrawNoteKFrm::TDrawNoteKFrm(const QString &startPicture, const QString &mode,
                             const QString &fileName, QWidget *parent)
    : QDialog(parent), m_startPicture(startPicture), m_mode(mode), m_fileName(fileName),
      m_page(new NotePage)
{
    setWindowTitle(QStringLiteral("DrawNoteKFrm"));
    auto *box = new QScrollArea;
    box->setFrameShape(QFrame::NoFrame);
    box->setStyleSheet(QStringLiteral("background: white"));
    // The scroll area takes ownership of the page.
    box->setWidget(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    m_clear = file->addAction(QStringLiteral("Clear"), this, &TDrawNoteKFrm::clearPage);
    m_clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_save = file->addAction(QStringLiteral("Save"), this, &TDrawNoteKFrm::savePage);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addActions({m_clear, m_save}); // the shortcuts work while the menu is closed
    layout->setMenuBar(menuBar);
    // The client area below the menu is the page's box.
    setFixedSize(kClientWidth, kClientHeight + menuBar->sizeHint().height());

    m_page->setPicture(pictureIfAny(m_startPicture));
}

void TDrawNoteKFrm::clearPage()
{
    try {
        // Any mode other than exactly "photo" clears the page to white.
        m_page->setPicture(m_mode == u"photo" ? pictureIfAny(m_startPicture) : QImage());
    } catch (const Error &) {
        m_page->setPicture(QImage()); // the picture has gone bad since the start: a white page
    }
}

void TDrawNoteKFrm::savePage()
{
    try {
        saveJpeg(m_page->page(), m_fileName);
        accept();
    } catch (const Error &error) {
        m_saveError = error.message();
        reject();
    }
}

void TDrawNoteKFrm::showEvent(QShowEvent *event)
{
    centreOnDesktop(*this);
    QDialog::showEvent(event);
}

} // namespace velmora
