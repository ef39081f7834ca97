#include "ui/screens/settingsscreen.h"

#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/config/terminalsettings.h"
#include "ui/controls/fontfaces.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QValidator>

namespace velmora {
namespace {

const QString GothicFace = QStringLiteral("ＭＳ ゴシック");
const QColor Navy(0, 0, 128);

// At most one letter or digit; letters become upper case as they are typed.
class DriveLetterValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        if (input.isEmpty())
            return Acceptable;
        const QChar c = input.front();
        const bool ascii = c.unicode() < 128 && c.isLetterOrNumber();
        return input.size() == 1 && ascii ? Acceptable : Invalid;
    }
};

QLabel *navyLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Navy);
    label->setPalette(p);
    return label;
}

} // namespace

Tvelmora03Frm::Tvelmora03Frm(ConfigSearch search, QWidget *parent)
    : QDialog(parent), m_search(std::move(search)), m_iniPath(m_search.find())
{
    setObjectName(QStringLiteral("velmora03Frm"));
    setWindowTitle(QStringLiteral("端末情報"));
    setFixedSize(904, 264);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    TS02_TITLE01 = navyLabel(QStringLiteral("端末情報"), pixelFont(GothicFace, 21, true), this);
    TS02_TITLE01->move(28, 40);
    TS02_TITLE01->adjustSize();

    TS02_INP0301L1 = navyLabel(QStringLiteral("SD Card Path"),
                               pixelFont(QStringLiteral("MS UI Gothic"), 21), this);
    TS02_INP0301L1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TS02_INP0301L1->setGeometry(84, 120, 253, 29);

    TS02_INP0301 = new QLineEdit(this);
    TS02_INP0301->setObjectName(QStringLiteral("TS02_INP0301"));
    TS02_INP0301->setFont(pixelFont(GothicFace, 21));
    TS02_INP0301->setMaxLength(1);
    TS02_INP0301->setValidator(new DriveLetterValidator(TS02_INP0301));
    TS02_INP0301->setAttribute(Qt::WA_InputMethodEnabled, false);
    TS02_INP0301->setAlignment(Qt::AlignCenter);
    TS02_INP0301->setGeometry(392, 120, 43, 29);
    TS02_INP0301->installEventFilter(this);

    const QFont buttonFont = pixelFont(GothicFace, 19);
    cmdNext = new QPushButton(QStringLiteral("登録"), this);
    cmdNext->setFont(buttonFont);
    cmdNext->setGeometry(84, 192, 99, 41);
    cmdPrev = new QPushButton(QStringLiteral("戻る"), this);
    cmdPrev->setFont(buttonFont);
    cmdPrev->setGeometry(718, 192, 99, 41);
    setTabOrder(TS02_INP0301, cmdNext);
    setTabOrder(cmdNext, cmdPrev);
    connect(cmdNext, &QPushButton::clicked, this, &Tvelmora03Frm::cmdNextClick);
    connect(cmdPrev, &QPushButton::clicked, this, &Tvelmora03Frm::cmdPrevClick);
}

void Tvelmora03Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tvelmora03Frm::FormShow()
{
    m_iniPath = m_search.find();
    TS02_INP0301->setText(TerminalSettings::readSdCardPath(m_iniPath).left(1).toUpper());
    // Selected, the stored letter is replaced by the first key the worker types.
    TS02_INP0301->selectAll();
    TS02_INP0301->setFocus(Qt::OtherFocusReason);
}

void Tvelmora03Frm::cmdNextClick()
{
    try {
        m_iniPath = TerminalSettings::registerSdCardPath(m_iniPath, TS02_INP0301->text(), m_search);
    } catch (const Error &e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return; // the screen stays open
    }
    done(Result);
}

void Tvelmora03Frm::cmdPrevClick()
{
    done(Result);
}

// Enter in the entry moves the focus to the next control and goes no further. A tap on the entry
// selects its letter, as showing the screen does: the one-character entry takes no second
// character, so a letter left unselected could not be replaced by typing.
bool Tvelmora03Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TS02_INP0301 && event->type() == QEvent::MouseButtonRelease)
        TS02_INP0301->selectAll();
    if (watched == TS02_INP0301 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            update();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tvelmora03Frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the screen has no cancel button: Escape does nothing
    QDialog::keyPressEvent(event);
}

} // namespace velmora
