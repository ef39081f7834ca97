#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// How the worker answered the acceptance question of a value outside its warning limits.
enum class Acceptance {
    Accepted,  // "受領"
    Cancelled, // "取消"
    Closed,    // the box went away without either button
};

// How the worker answered a Yes/No question.
enum class QuestionAnswer {
    Yes,
    No,
    Closed, // Escape or the window's close box: neither button
};

// Results of the approval dialog.
inline constexpr int APPROVAL_APPROVED = 1;
inline constexpr int APPROVAL_CANCELLED = 2;
inline constexpr int APPROVAL_ON_HOLD = 4;

// What the approval dialog offers: its message, the employees who may approve (codes and names
// side by side) and the server check of a chosen employee's password, which answers true when
// that employee may approve the value. The check throws velmora::Error when the exchange fails.
struct ApprovalRequest {
    QString message;
    QStringList empCode;
    QStringList empName;
    std::function<bool(const QString &code, const QString &password)> authenticate;
};

// The dialog's result (APPROVAL_*), the reason the worker typed and, for an approval, the
// employee whose password was checked (code and name as the request listed them).
struct ApprovalAnswer {
    int result = APPROVAL_CANCELLED;
    QString reason;
    QString approverCode;
    QString approverName;
};

// The modal boxes a screen shows: Yes/No questions, messages and the general error display.
// Every screen asks through this interface, so tests answer questions without a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A Yes/No question centred on the screen; the buttons may carry other captions (empty
    // captions keep the usual Yes and No). A box closed without either button says so.
    virtual QuestionAnswer askYesNo(const QString &message, const QString &yesCaption = QString(),
                                    const QString &noCaption = QString()) = 0;
    // A titled Yes/No warning whose default button is No.
    virtual bool askWarning(const QString &title, const QString &message) = 0;
    // A modal information message.
    virtual void showMessage(const QString &message) = 0;
    // A modal information message under its own caption.
    virtual void showInformation(const QString &title, const QString &message) = 0;
    // The general error display: an error that ended a command line or handler.
    virtual void showError(const QString &message) = 0;
    // The warning box of a value outside its warning limits: "受領" or "取消" ("取消" focused).
    virtual Acceptance askAcceptance(const QString &message) = 0;
    // The modal approval dialog of a value outside its approval limits.
    virtual ApprovalAnswer runApproval(const ApprovalRequest &request) = 0;
};

} // namespace velmora
