#include "entry/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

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

} // namespace velmora
