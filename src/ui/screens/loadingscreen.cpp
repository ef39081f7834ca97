#include "ui/screens/loadingscreen.h"

#include "ui/controls/fontfaces.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velmora {

Tvelmora04Frm::Tvelmora04Frm(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(QStringLiteral("Now Loading..."), this)),
      m_sizeKeeper(new WantedSizeKeeper(this))
{
    setObjectName(QStringLiteral("velmora04Frm"));
    setWindowTitle(QStringLiteral("VELMORA"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 0)); // the desktop's background
    p.setColor(QPalette::WindowText, QColor(102, 204, 255));
    setPalette(p);
    m_label->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    resize(1274, 739);
}

void Tvelmora04Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_sizeKeeper->recordDisplay(WantedWidth, WantedHeight);
}

} // namespace velmora
