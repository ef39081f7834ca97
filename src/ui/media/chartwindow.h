// Chart window (TDrawChart01Frm).
#pragma once

#include "core/media/chartgeometry.h"

#include <QDialog>

namespace velmora {

// The quality-control or trend chart of a group of cell values: a modal window over the screen's
// work area on a dark grey ground. It paints the chart's geometry in tenths of a millimetre from
// the screen's physical resolution, so the chart has the same size on every screen; each paint
// computes it anew from the window's texts.
class TDrawChart01Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TDrawChart01Frm(const ChartInput &chart, QWidget *parent = nullptr);

    // The chart as the window paints it at its present size.
    ChartGeometry geometryNow() const;

    // Places the window over the work area of its screen.
    void coverWorkArea();

    int ErrCode = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ChartInput m_chart;
};

} // namespace velmora
