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

    explicit Tvelmora04Frm(QWidget *parent = nullptr);

    WantedSizeKeeper *sizeKeeper() const { return m_sizeKeeper; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    WantedSizeKeeper *m_sizeKeeper;
};

} // namespace velmora
