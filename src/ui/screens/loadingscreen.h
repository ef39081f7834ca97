// Loading screen (Tvelmora04Frm).
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class WantedSizeKeeper;

// The loading screen: "Now Loading..." over the whole window while an entry screen is being built;
// it stays behind the entry screen while that is open.
class Tvelmora04Frm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WantedWidth = 1280;
    static constexpr int WantedHeight = 768;

    // Screens of this many cells or more show how far their build has come.
    static constexpr int LargeScreenCells = 500;

    explicit Tvelmora04Frm(QWidget *parent = nullptr);

    // Shows the screen and paints it before returning: the build that follows keeps the event
    // loop busy, so a screen merely shown would appear only once the build is over.
    void showNow();
    // Fills the progress strip to done of total cells and paints it at once; a screen with fewer
    // than LargeScreenCells cells shows no strip.
    void showProgress(int done, int total);
    // The part of the strip filled, 0 to 1; -1 while no strip is shown.
    double progress() const;

    WantedSizeKeeper *sizeKeeper() const { return m_sizeKeeper; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label;
    WantedSizeKeeper *m_sizeKeeper;
    QWidget *m_progress;
    double m_fraction = 0;
};

} // namespace velmora
