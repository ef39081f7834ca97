// Camera window (TCameraCaptureFrm).
#pragma once

#include <QDialog>
#include <QImage>

#include <memory>

class QTimer;

namespace velmora {

class CameraReader;

// The live camera picture, stretched over the whole window and renewed every 100 ms. A tap saves
// the frame shown as a JPEG into the window's file and closes it with Accepted; the close box
// cancels. Without a frame (no camera, none read yet) a tap saves nothing and the window stays.
// The camera is open from the window's creation to its destruction.
class TCameraCaptureFrm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PreviewMilliseconds = 100;

    // `camera` is the CAMERA setting (see CameraReader); `fileName` the JPEG to write.
    TCameraCaptureFrm(const QString &camera, const QString &fileName, QWidget *parent = nullptr);
    ~TCameraCaptureFrm() override;

    // The frame shown now; null before the first one.
    QImage frame() const { return m_frame; }
    // Why the tapped frame could not be saved; empty when nothing failed. The window closes
    // as cancelled then.
    QString saveError() const { return m_saveError; }

    // Takes the frame shown: saved, the window closes with Accepted.
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void timerTick();

    QString m_fileName;
    QImage m_frame;
    QString m_saveError;
    QTimer *m_timer;
    std::unique_ptr<CameraReader> m_capture;
};

} // namespace velmora
