/*
 * Builds the modal approval dialog and runs its two steps. The constructor lays out the controls,
 * sizes the dialog to the message, centres it on the primary screen and fills the list with one
 * item per employee code. Each item joins name and code with a line break, and
 * EmployeeItemDelegate paints it on two lines. The confirm button starts with the kAuthenticate
 * caption. A press with an employee selected checks that employee's code and the password through
 * the request's authenticate callback; on success it records the approver and switches to the
 * kApprove caption, so the next press closes with APPROVAL_APPROVED. The typed password is
 * overwritten when the dialog finishes and when it is destroyed.
 */
#include "ui/screens/approvaldialog.h"

#include "core/common/error.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/fontfaces.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>

namespace velmora {
namespace {

constexpr int kClientWidth = 534;
constexpr int kClientHeight = 451;
constexpr int kFontPixels = 16;
constexpr int kMessageWidth = 473; // the message is no wider than the list below it
// Joins name and code in a list item; ColorSpeedButton2Click splits the code off after it.
const QString kLineBreak = QStringLiteral("\r\n");
const QString kAuthenticate = QStringLiteral("認証");
const QString kApprove = QStringLiteral("受領");
const QString kChooseEmployee = QStringLiteral("ユーザーを選択して下さい。");
const QString kMismatch = QStringLiteral("ﾕｰｻﾞｰID,ﾊﾟｽﾜｰﾄﾞが合致しないか,職制 区分が一致しません。");

QFont dialogFont()
{
    return pixelFont(QStringLiteral("Tahoma"), kFontPixels);
}

void paintWhiteOnBlack(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    widget->setPalette(palette);
}

// Edits stay black on white inside the black dialog, so the fields stand out.
void paintBlackOnWhite(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
}

} // namespace

int EmployeeItemDelegate::itemHeight(const QFont &font)
{
    // pixelSize is -1 for a font sized in points, so the metrics' height stands in for it.
    const int fontHeight = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    // Room for two lines plus 10 pixels: a 16-pixel font gives 42.
    return 2 * std::abs(fontHeight) + 10;
}

QSize EmployeeItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(itemHeight(option.font));
    return size;
}

void EmployeeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &palette = option.palette;
    painter->save();
    // The delegate paints the whole item itself, using the palette's selection colours when the
    // item is selected.
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(option.font);
    QString text = index.data(Qt::DisplayRole).toString();
    // The stored break becomes a plain newline, so drawText puts the code on its own line under
    // the name.
    text.replace(kLineBreak, QStringLiteral("\n"));
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

Tvelmora05Frm::Tvelmora05Frm(const ApprovalRequest &request, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_request(request), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("velmora05Frm"));
    setWindowTitle(QStringLiteral("velmora05Frm"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    paintWhiteOnBlack(this);
    buildControls();
    // The dialog is sized to the message before centring, so a grown dialog is centred at its
    // final height.
    showMessageText(request.message);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Example: a 1920 x 1080 work area at the origin puts the 534 x 451 dialog's corner at
        // 693, 314.
        const QRect desktop = screen->availableGeometry();
        move(desktop.x() + (desktop.width() - width()) / 2,
             desktop.y() + (desktop.height() - height()) / 2);
    }
    // Needs the list and the confirm button that buildControls made.
    FormShow();
}

Tvelmora05Frm::~Tvelmora05Frm()
{
    // Also wiped here, for a dialog destroyed without going through done.
    wipePassword();
}

// The message wraps inside the width of the list below it. Lines beyond the one the design has
// room for push every control below down, and the dialog grows by as much, so no word is lost.
void Tvelmora05Frm::showMessageText(const QString &message)
{
    m_label1->setText(message);
    const QFontMetrics metrics(m_label1->font());
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, kMessageWidth, QWIDGETSIZE_MAX),
                                               Qt::AlignLeft | Qt::TextWordWrap, message);
    // The design's one-line height, 19 pixels as set in buildControls.
    const int oneLine = m_label1->height();
    // Example: a message 19 high on one line that wraps into three lines, 57 high, grows by 38,
    // and the label becomes 57 high.
    const int grown = std::max(0, wrapped.height() - metrics.height());
    m_label1->resize(kMessageWidth, oneLine + grown);
    if (grown == 0)
        return;
    // Controls starting at or below the label's old bottom, 72 + 19 = 91, move down; the title
    // above stays where it is.
    const int labelBottom = m_label1->y() + oneLine;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // children holds only direct children, so controls inside the list move with it.
        if (widget && widget != m_label1 && widget->y() >= labelBottom)
            widget->move(widget->x(), widget->y() + grown);
    }
    setFixedSize(kClientWidth, kClientHeight + grown);
}

QLabel *Tvelmora05Frm::whiteLabel(const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(place);
    label->setFont(dialogFont());
    return label;
}

TColorSpeedButton *Tvelmora05Frm::blackButton(const QString &caption, const QRect &place)
{
    auto *button = new TColorSpeedButton(this);
    button->setGeometry(place);
    button->setText(caption);
    button->setColor(Qt::black);
    button->setFontColor(Qt::white);
    button->setFont(dialogFont());
    return button;
}

void Tvelmora05Frm::buildControls()
{
    m_title = whiteLabel(QStringLiteral("入力値の受領"), {32, 16, 157, 33});
    m_title->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0x66, 0xCC, 0xFF));
    m_title->setPalette(titlePalette);
    m_title->adjustSize(); // the substitute face runs wider than the design's
    m_label1 = whiteLabel(QStringLiteral("承認規格値より外れております。"), {32, 72, 205, 19});
    m_label1->setTextFormat(Qt::PlainText); // a message from a package is text, never markup
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_empList = new QListWidget(this);
    m_empList->setObjectName(QStringLiteral("empList"));
    m_empList->setGeometry(32, 105, 473, 97);
    m_empList->setFont(dialogFont());
    m_empList->setItemDelegate(new EmployeeItemDelegate(m_empList));
    paintWhiteOnBlack(m_empList);

    whiteLabel(QStringLiteral("パスワード/Password"), {32, 224, 135, 19})->adjustSize();
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("INP0001"));
    m_password->setGeometry(32, 256, 473, 27);
    m_password->setFont(dialogFont());
    paintBlackOnWhite(m_password);
    m_password->setEchoMode(QLineEdit::Password);
    // Unlike the reason field below, the password field has no input method, and its hints mark
    // the text as hidden and sensitive.
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    whiteLabel(QStringLiteral("理由/Reason"), {32, 303, 89, 19})->adjustSize();
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("INP0002"));
    m_reason->setGeometry(32, 328, 473, 27);
    m_reason->setFont(dialogFont());
    paintBlackOnWhite(m_reason);
    // The reason is written in Japanese: the input method is on.
    m_reason->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_reason->setInputMethodHints(Qt::ImhNone);
    m_reason->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));

    m_cancel = blackButton(QStringLiteral("取消"), {32, 376, 153, 49});
    m_hold = blackButton(QStringLiteral("入力保留"), {191, 376, 154, 49});
    m_confirm = blackButton(kAuthenticate, {351, 376, 154, 49});
    // Captions and handler numbers differ: cancel is 1, confirm 2, hold 3.
    connect(m_cancel, &QAbstractButton::clicked, this, &Tvelmora05Frm::ColorSpeedButton1Click);
    connect(m_hold, &QAbstractButton::clicked, this, &Tvelmora05Frm::ColorSpeedButton3Click);
    connect(m_confirm, &QAbstractButton::clicked, this, &Tvelmora05Frm::ColorSpeedButton2Click);
}

void Tvelmora05Frm::FormShow()
{
    m_empList->clear();
    // One item per code; a missing name leaves the item with only the break and the code.
    for (qsizetype i = 0; i < m_request.empCode.size(); ++i)
        m_empList->addItem(m_request.empName.value(i) + kLineBreak + m_request.empCode[i]);
    // Each showing starts at the authentication step with no approver.
    m_approverCode.clear();
    m_approverName.clear();
    m_confirm->setText(kAuthenticate);
}

void Tvelmora05Frm::ColorSpeedButton2Click()
{
    // The caption records the step: only after a successful check does a press close the dialog.
    if (m_confirm->text() == kApprove) {
        done(APPROVAL_APPROVED);
        return;
    }
    const QListWidgetItem *chosen = m_empList->currentItem();
    // A current item can exist without being selected; both are needed.
    if (!chosen || !chosen->isSelected()) {
        m_dialogs.showMessage(kChooseEmployee);
        return;
    }
    const QString text = chosen->text();
    // The code is everything after the first break, which every item from FormShow has.
    const QString code = text.mid(text.indexOf(kLineBreak) + kLineBreak.size());
    bool approved = false;
    try {
        // An unset authenticate callback counts as a mismatch.
        approved = m_request.authenticate && m_request.authenticate(code, m_password->text());
    } catch (const Error &error) {
        // The worker may try again once the connection is back, or cancel.
        m_dialogs.showError(error.message());
        return;
    }
    if (approved) {
        // With a code listed twice, the name of its first entry is taken.
        const qsizetype index = m_request.empCode.indexOf(code);
        m_approverCode = code;
        m_approverName = m_request.empName.value(index);
        m_confirm->setText(kApprove);
    } else
        m_dialogs.showMessage(kMismatch);
}

QString Tvelmora05Frm::reason() const
{
    return m_reason->text();
}

void Tvelmora05Frm::done(int result)
{
    // The password is wiped before the base class ends the dialog with the result.
    wipePassword();
    QDialog::done(result);
}

void Tvelmora05Frm::wipePassword()
{
    // Overwrites the typed characters before letting the text go, so no copy of the password
    // stays in the edit's buffer.
    QString typed = m_password->text();
    m_password->setText(QString(typed.size(), u'*'));
    typed.fill(u'*');
    m_password->clear();
}

} // namespace velmora
