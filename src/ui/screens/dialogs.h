#pragma once

#include "core/screen/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

// Where a box of `size` stands centred on `screen`: half the difference of the widths and of the
// heights, rounded toward zero, from the screen's top left corner.
QPoint centredOn(const QWidget &screen, QSize size);

// Message boxes centred on a screen, sized for a fingertip.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QWidget *screen) : m_screen(screen) {}

    QuestionAnswer askYesNo(const QString &message, const QString &yesCaption = QString(),
                            const QString &noCaption = QString()) override;
    bool askWarning(const QString &title, const QString &message) override;
    void showMessage(const QString &message) override;
    void showInformation(const QString &title, const QString &message) override;
    void showError(const QString &message) override;
    Acceptance askAcceptance(const QString &message) override;
    ApprovalAnswer runApproval(const ApprovalRequest &request) override;

private:
    QPointer<QWidget> m_screen;
};

// For programs that run screens without a person (picture rendering, benchmarks): every question
// is answered No, messages are dropped and errors are printed on standard error.
class ConsoleDialogs : public Dialogs
{
public:
    QuestionAnswer askYesNo(const QString &message, const QString &yesCaption = QString(),
                            const QString &noCaption = QString()) override;
    bool askWarning(const QString &title, const QString &message) override;
    void showMessage(const QString &message) override;
    void showInformation(const QString &title, const QString &message) override;
    void showError(const QString &message) override;
    Acceptance askAcceptance(const QString &message) override;
    ApprovalAnswer runApproval(const ApprovalRequest &request) override;
};

} // namespace velmora
