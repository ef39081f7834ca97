#include "entry/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace velmora {

bool MessageBoxDialogs::askYesNo(QWidget *parent, const QString &message, const QString &yesCaption,
                                 const QString &noCaption)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("VELMORA"), message,
                    QMessageBox::Yes | QMessageBox::No, parent);
    if (!yesCaption.isEmpty())
        box.button(QMessageBox::Yes)->setText(yesCaption);
    if (!noCaption.isEmpty())
        box.button(QMessageBox::No)->setText(noCaption);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxDialogs::message(QWidget *parent, const QString &message)
{
    QMessageBox::information(parent, QStringLiteral("VELMORA"), message);
}

void MessageBoxDialogs::error(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("VELMORA"), message);
}

bool MessageBoxDialogs::askWarning(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool ConsoleDialogs::askYesNo(QWidget *, const QString &, const QString &, const QString &)
{
    return false;
}

void ConsoleDialogs::message(QWidget *, const QString &) {}

void ConsoleDialogs::error(QWidget *, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace velmora
