#pragma once

#include "core/media/chartgeometry.h"
#include "core/model/cellrules.h"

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

// The one way the core reaches the entry screen. The entry screen implements it with real
// widgets; tests implement it (tests/support/fakescreen.h) to watch what would be shown and to
// answer questions.
class ScreenPort : public Dialogs
{
public:
    // Shows the model's current value of a cell in its control, with the colours of a value
    // (the display half of storing).
    virtual void showCellValue(int row, int column) = 0;
    // Shows a text in an edit cell's control as typed text, colours unchanged.
    virtual void showEditText(int row, int column, const QString &text) = 0;
    // Sets the mark of a check box or the pressed state of a toggle button, colours unchanged.
    virtual void setCellChecked(int row, int column, bool checked) = 0;
    // Colours of a cell's control (a check box takes only the background).
    virtual void setCellColors(int row, int column, const ColorPair &colors) = 0;
    // A tapped button shows `flash` briefly, then `after`.
    virtual void flashCell(int row, int column, const ColorPair &flash, const ColorPair &after) = 0;
    // Replaces the entries of a list cell's control; its selection and shown text stay.
    virtual void setListItems(int row, int column, const QStringList &items) = 0;
    // Gives the input focus to the control of a cell.
    virtual void focusCell(int row, int column) = 0;

    // Shows or hides the keypad.
    virtual void showKeyPad(bool show) = 0;
    // The keypad's character keys for a cell type, its parameters and a key page.
    virtual void showKeyFaces(const QString &cellType, const QString &params, int page) = 0;
    // The keypad's description panel and, when keys type into the keypad, its buffer panel.
    virtual void showDescription(const QString &text) = 0;
    virtual void showEntryBuffer(const QString &text) = 0;

    // Ends the entry screen so that its document opens again on another screen: hands the
    // screen identifier to the document selection screen and closes with the modal result 4.
    virtual void switchToScreen(const QString &scrnID) = 0;
    // Ends the entry screen back to the document lists (modal result 3).
    virtual void leaveScreen() = 0;
    // Lets the worker switch screens through the screen list, or stops it.
    virtual void setScreenListEnabled(bool enabled) = 0;
    // Locks the screen after an input put on hold: both cell areas disabled and the lock panel
    // shown until the worker taps its unlock button.
    virtual void lockScreen() = 0;

    // Shows a picture file over a cell's control, stretched to the cell's size, in the one
    // picture control of that cell (made on the first call, reused later); the cell's own control
    // is hidden. Throws velmora::Error naming the file when it cannot be read as a picture.
    virtual void showCellPicture(int row, int column, const QString &file) = 0;
    // Opens an existing file in the desktop's viewer for its type without waiting for it.
    // Throws velmora::Error naming the file when no viewer could be started.
    virtual void openInViewer(const QString &file) = 0;
    // Shows the chart of these texts in a modal window until the worker closes it.
    virtual void showChart(const ChartInput &chart) = 0;

    // The camera window until the worker taps the picture (the frame is saved as a JPEG into
    // `file`, replacing a file of that name whole; true) or closes the window (nothing saved;
    // false). Throws velmora::Error naming the file when it cannot be written.
    virtual bool takePhoto(const QString &file) = 0;
    // The note window on a 640 x 480 page that starts from `startPicture` (white when empty),
    // until the worker saves the note as a JPEG into `file` (true) or closes the window (false).
    // In mode "photo" Clear brings the starting picture back, in any other mode a white page.
    // Throws velmora::Error naming the file when the picture cannot be read or the note written.
    virtual bool drawNote(const QString &file, const QString &startPicture,
                          const QString &mode) = 0;
};

} // namespace velmora
