/*
 * Implements the entry screen's dialog interface in two ways: MessageBoxDialogs opens modal
 * QMessageBox boxes enlarged for touch, and ConsoleDialogs answers without a window. Information
 * and error boxes go through showBox with a single Ok button and the fixed title; the two
 * questions build their own boxes so they can rename Yes and No.
 */
#include "entry/dialogs.h"

#include "controls/fontfaces.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace velmora {
namespace {

// Boxes are answered by finger: large text and buttons a fingertip hits.
void makeTouchSized(QMessageBox &box)
{
    box.setFont(pixelFont(QStringLiteral("Tahoma"), 22));
    // The style sheet sizes only push buttons, each at least 150 by 56 pixels.
    box.setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 22px; min-width: 150px; min-height: 56px; padding: 0 12px; }"));
}

int showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
    makeTouchSized(box);
    return box.exec();
}

} // namespace

bool MessageBoxDialogs::askYesNo(QWidget *parent, const QString &message, const QString &yesCaption,
                                 const QString &noCaption)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"), message,
                    QMessageBox::Yes | QMessageBox::No, parent);
    makeTouchSized(box);
    // An empty caption keeps the standard button text, so a caller may rename one button and leave
    // the other.
    if (!yesCaption.isEmpty())
        box.button(QMessageBox::Yes)->setText(yesCaption);
    if (!noCaption.isEmpty())
        box.button(QMessageBox::No)->setText(noCaption);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxDialogs::message(QWidget *parent, const QString &message)
{
    showBox(QMessageBox::Information, parent, QStringLiteral("VELMORA"), message);
}

void MessageBoxDialogs::error(QWidget *parent, const QString &message)
{
    showBox(QMessageBox::Critical, parent, QStringLiteral("VELMORA"), message);
}

bool MessageBoxDialogs::askWarning(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Yes | QMessageBox::No,
                    parent);
    makeTouchSized(box);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    // With No as the default, pressing Enter without choosing answers No.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool ConsoleDialogs::askYesNo(QWidget *, const QString &, const QString &, const QString &)
{
    // ConsoleDialogs does not override askWarning, so the base class routes that question here as
    // well and it is answered No.
    return false;
}

void ConsoleDialogs::message(QWidget *, const QString &) {}

void ConsoleDialogs::error(QWidget *, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace velmora
