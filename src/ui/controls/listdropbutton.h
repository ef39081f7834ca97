#pragma once

#include <QAbstractButton>

namespace velmora {

// The small flat button at the right edge of a combo box, showing the drop glyph (faded while
// disabled). It never takes the focus.
class ListDropButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ListDropButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmora
