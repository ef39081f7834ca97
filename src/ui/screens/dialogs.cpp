/*
 * Provides the question and message boxes the entry screens use, in two forms. MessageBoxDialogs
 * builds each QMessageBox on the stack, enlarges its font and buttons through makeTouchSized, runs
 * it modally with exec() and turns the button that ended it into a Dialogs answer. ConsoleDialogs
 * shows nothing: questions get a fixed negative answer, messages are dropped and errors go to
 * standard error. m_screen is a QPointer, so it may be null; boxes then have no parent and
 * askAcceptance skips centring.
 */
#include "ui/screens/dialogs.h"

#include "ui/controls/fontfaces.h"
#include "ui/screens/approvaldialog.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace velmora {
namespace {

// Boxes are answered by finger: large text and buttons a fingertip hits.
void makeTouchSized(QMessageBox &box)
{
    box.setFont(pixelFont(QStringLiteral("Tahoma"), 22));
    box.setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 22px; min-width: 150px; min-height: 56px; padding: 0 12px; }"));
}

// Each plain message goes through here: one Ok button, touch sizing, modal until answered. Callers
// ignore the returned code.
int showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
    makeTouchSized(box);
    return box.exec();
}

} // namespace

QPoint centredOn(const QWidget &screen, QSize size)
{
    // Example: a screen at (0,0) sized 801×480 and a box of 300×200 give (250,140), since 501/2
    // truncates to 250; a box wider than the screen gets a negative x and hangs over both edges.
    const QRect area = screen.geometry();
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2};
}

Acceptance MessageBoxDialogs::askAcceptance(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"), message,
                    QMessageBox::Yes | QMessageBox::No, m_screen);
    makeTouchSized(box);
    // The button pointers are kept because clickedButton() is compared with them after exec(); the
    // captions are changed, but the objects stay the same.
    QAbstractButton *accept = box.button(QMessageBox::Yes);
    QAbstractButton *cancel = box.button(QMessageBox::No);
    accept->setText(QStringLiteral("受領"));
    cancel->setText(QStringLiteral("取消"));
    // No is the default, so Enter alone never accepts.
    box.setDefaultButton(QMessageBox::No);
    if (m_screen) {
        // adjustSize first, so size() already includes the larger font and buttons when the
        // centred position is worked out.
        box.adjustSize();
        box.move(centredOn(*m_screen, box.size()));
    }
    box.exec();
    if (box.clickedButton() == accept)
        return Acceptance::Accepted;
    if (box.clickedButton() == cancel)
        return Acceptance::Cancelled;
    // Reached when exec() ended with neither button as the clicked one.
    return Acceptance::Closed;
}

ApprovalAnswer MessageBoxDialogs::runApproval(const ApprovalRequest &request)
{
    // The approval form runs modally, with this object as its dialogs and the screen as its
    // parent.
    Tvelmora05Frm form(request, *this, m_screen);
    const int result = form.exec();
    // Only an approved result carries the approver's code and name; every other result keeps the
    // reason but leaves both empty.
    if (result != APPROVAL_APPROVED)
        return {result, form.reason(), QString(), QString()};
    return {result, form.reason(), form.approverCode(), form.approverName()};
}

QuestionAnswer MessageBoxDialogs::askYesNo(const QString &message, const QString &yesCaption,
                                           const QString &noCaption)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"), message,
                    QMessageBox::Yes | QMessageBox::No, m_screen);
    makeTouchSized(box);
    QAbstractButton *yes = box.button(QMessageBox::Yes);
    QAbstractButton *no = box.button(QMessageBox::No);
    // An empty caption keeps the standard button text.
    if (!yesCaption.isEmpty())
        yes->setText(yesCaption);
    if (!noCaption.isEmpty())
        no->setText(noCaption);
    // Unlike askAcceptance and askWarning, Yes is the default here.
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close box answer with neither button (the box would otherwise take No
    // for them).
    auto *closed = box.addButton(QMessageBox::Cancel);
    // Hidden so that it cannot be tapped; Escape still triggers it, and it is then neither yes nor
    // no, giving Closed.
    closed->hide();
    box.setEscapeButton(closed);
    box.exec();
    if (box.clickedButton() == yes)
        return QuestionAnswer::Yes;
    if (box.clickedButton() == no)
        return QuestionAnswer::No;
    return QuestionAnswer::Closed;
}

void MessageBoxDialogs::showMessage(const QString &message)
{
    showBox(QMessageBox::Information, m_screen, QStringLiteral("VELMORA"), message);
}

void MessageBoxDialogs::showInformation(const QString &title, const QString &message)
{
    showBox(QMessageBox::Information, m_screen, title, message);
}

void MessageBoxDialogs::showError(const QString &message)
{
    showBox(QMessageBox::Critical, m_screen, QStringLiteral("VELMORA"), message);
}

bool MessageBoxDialogs::askWarning(const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Yes | QMessageBox::No,
                    m_screen);
    makeTouchSized(box);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setDefaultButton(QMessageBox::No);
    // exec() returns the standard button's code, so only a tap on Yes gives true.
    return box.exec() == QMessageBox::Yes;
}

QuestionAnswer ConsoleDialogs::askYesNo(const QString &, const QString &, const QString &)
{
    return QuestionAnswer::No;
}

bool ConsoleDialogs::askWarning(const QString &, const QString &)
{
    return false;
}

Acceptance ConsoleDialogs::askAcceptance(const QString &)
{
    // Cancelled rather than Closed: a person-less run declines as if the cancel button were
    // tapped.
    return Acceptance::Cancelled;
}

ApprovalAnswer ConsoleDialogs::runApproval(const ApprovalRequest &)
{
    // Reported as cancelled, with empty reason and approver fields.
    return {APPROVAL_CANCELLED, QString(), QString(), QString()};
}

void ConsoleDialogs::showMessage(const QString &) {}

void ConsoleDialogs::showInformation(const QString &, const QString &) {}

void ConsoleDialogs::showError(const QString &message)
{
    // qPrintable turns the text into 8-bit form, one line per error.
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace velmora
