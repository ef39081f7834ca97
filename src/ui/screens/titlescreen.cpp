/*
 * Builds the title window from labels and pictured buttons at fixed positions, and links the four
 * buttons to their handlers. The upload line stays hidden until an uploader is given; from then on
 * it follows that uploader's status signal. Each show made by the program, not by the window
 * system, runs FormShow. FormShow resets the screen orientation, records the display size and the
 * wanted window size in the size keeper, writes today's date, and asks the uploader for a fresh
 * status.
 */
#include "ui/screens/titlescreen.h"

#include "core/common/error.h"
#include "core/upload/uploadservice.h"
#include "ui/controls/bitbtnex.h"
#include "ui/controls/fontfaces.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/settingsscreen.h"
#include "ui/screens/titlepictures.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>

namespace velmora {
namespace {

const QString LabelFace = QStringLiteral("Tahoma");
const QColor MenuColor(102, 102, 102);
constexpr int MenuTop = 579;

} // namespace

Tvelmora00Frm::Tvelmora00Frm(ConfigSearch search, QWidget *parent)
    : QWidget(parent), m_configSearch(std::move(search)), m_sizeKeeper(new WantedSizeKeeper(this))
{
    setObjectName(QStringLiteral("velmora00Frm"));
    setWindowTitle(QStringLiteral("VELMORA"));
    // The client area is smaller than WantedWidth x WantedHeight because those include the window
    // frame.
    resize(ClientWidth, ClientHeight);

    auto *backdrop = new QLabel(this);
    backdrop->setPixmap(TitlePictures::background());
    backdrop->setGeometry(0, 0, 1280, 800);

    auto *logo = new QLabel(this);
    logo->setPixmap(TitlePictures::logo());
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(971, 64, 209, 201);

    addLabel(QStringLiteral("Velmora data collection system"), 106, 64);
    addLabel(QStringLiteral("Version 4.2.2"), 106, 103);
    // Created empty; FormShow fills in the date on each show.
    Label3 = addLabel(QString(), 106, 247);
    uploadLabel = new QLabel(this);
    uploadLabel->setFont(pixelFont(LabelFace, 18));
    uploadLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    uploadLabel->setGeometry(106, 520, 1074, 30);
    uploadLabel->hide();

    using TitlePictures::MenuIcon;
    // The buttons stand 270 pixels apart (106, 376, 646, 916) and are 264 wide, so each gap is 6
    // pixels.
    pb01 = addMenuButton(106, int(MenuIcon::SelectScreen), QStringLiteral("画面選択"),
                         QStringLiteral("Select Screen"));
    pb03 = addMenuButton(376, int(MenuIcon::Settings), QStringLiteral("端末情報"),
                         QStringLiteral("Settings"));
    pb04 = addMenuButton(646, int(MenuIcon::Maintenance), QStringLiteral("端末保守"),
                         QStringLiteral("Maintenance"));
    pbQuit =
        addMenuButton(916, int(MenuIcon::Quit), QStringLiteral("終了"), QStringLiteral("Quit"));
    connect(pb01, &QAbstractButton::clicked, this, &Tvelmora00Frm::pb01Click);
    connect(pb03, &QAbstractButton::clicked, this, &Tvelmora00Frm::pb03Click);
    connect(pb04, &QAbstractButton::clicked, this, &Tvelmora00Frm::pb04Click);
    connect(pbQuit, &QAbstractButton::clicked, this, &Tvelmora00Frm::pbQuitClick);
}

void Tvelmora00Frm::setUploadService(UploadService *uploader)
{
    m_uploader = uploader;
    // A null uploader hides the line and connects nothing, so the line stays hidden.
    uploadLabel->setVisible(uploader != nullptr);
    if (!uploader)
        return;
    connect(uploader, &UploadService::statusChanged, this, &Tvelmora00Frm::showUploadStatus);
    // The current status is shown at once instead of waiting for the next statusChanged.
    showUploadStatus(uploader->status());
}

void Tvelmora00Frm::showUploadStatus(const UploadStatus &status)
{
    uploadLabel->setText(uploadLine(status));
    uploadLabel->show();
}

QString Tvelmora00Frm::uploadLine(const UploadStatus &status)
{
    const QString unsent = status.unsentRecords < 0
                               ? QStringLiteral("未送信 確認中")
                               : QStringLiteral("未送信 %1 件").arg(status.unsentRecords);
    QString line = unsent + QStringLiteral("　最終送信 ") +
                   (status.lastSuccess.isValid()
                        ? status.lastSuccess.toString(QStringLiteral("yyyy.M.d HH:mm:ss"))
                        : QStringLiteral("なし"));
    if (status.refused.count > 0) {
        // Rows the server refused stay unsent until a sync tries them again.
        line += QStringLiteral("　送信拒否 %1 件: ").arg(status.refused.count) +
                status.refused.reason.simplified();
    }
    if (!status.lastFailure.isEmpty()) {
        // One line, however many the reason has.
        line += QStringLiteral("　送信失敗: ") + status.lastFailure.simplified();
    }
    return line;
}

QString Tvelmora00Frm::titleDate(const QDate &date)
{
    // Numbers passed to arg get no padding, so month 12 and day 25 give "2024.12.25" while single
    // digits stay single.
    return QStringLiteral("%1.%2.%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QLabel *Tvelmora00Frm::addLabel(const QString &text, int x, int y)
{
    auto *label = new QLabel(text, this);
    label->setFont(pixelFont(LabelFace, 27));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->move(x, y);
    // The label is at least 400 wide, so a longer text set later (the date in Label3) still fits.
    // A height of 0 keeps the hint's height.
    label->resize(label->sizeHint().expandedTo(QSize(400, 0)));
    return label;
}

TBitBtnEx *Tvelmora00Frm::addMenuButton(int x, int icon, const QString &japanese,
                                        const QString &english)
{
    auto *button = new TBitBtnEx(this);
    button->setColor(MenuColor);
    button->setFont(pixelFont(LabelFace, 16));
    button->setFontColor(Qt::white);
    button->setGlyph(
        TitlePictures::menuButton(static_cast<TitlePictures::MenuIcon>(icon), japanese, english));
    button->setAccessibleName(japanese);
    button->setGeometry(x, MenuTop, 264, 84);
    return button;
}

void Tvelmora00Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring the window,
    // and they skip FormShow.
    if (!event->spontaneous())
        FormShow();
}

void Tvelmora00Frm::FormShow()
{
    // A failed orientation change is reported in a box, and the rest of FormShow still runs.
    try {
        ScreenRotation::ChangeOrientation(ScreenRotation::DMDO_DEFAULT);
    } catch (const Error &e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
    // The display size stored here is the baseline that later display notices are compared with.
    m_sizeKeeper->recordDisplay(WantedWidth, WantedHeight);
    Label3->setText(titleDate(QDate::currentDate()));
    // Records written since the last upload count at once; the answer comes back later.
    if (m_uploader)
        m_uploader->refresh();
}

void Tvelmora00Frm::pb01Click()
{
    if (openSelectionScreen)
        openSelectionScreen(this);
    if (m_uploader)
        m_uploader->refresh(); // the worker may have written records meanwhile
}

void Tvelmora00Frm::pb03Click()
{
    // The dialog lives on the stack, and exec blocks until it closes. It gets the search rules
    // again on each visit.
    Tvelmora03Frm settings(m_configSearch, this);
    settings.exec();
}

void Tvelmora00Frm::pb04Click()
{
    // Maintenance has no function on this terminal.
}

void Tvelmora00Frm::pbQuitClick()
{
    close();
}

} // namespace velmora
