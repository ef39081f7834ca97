#pragma once

#include <QString>

namespace velmora {

// The one way the core reaches the screen. The entry screen implements it with real widgets;
// tests implement it to watch what would be shown and to answer questions.
class ScreenPort
{
public:
    virtual ~ScreenPort() = default;

    // Shows the model's current value of a cell in its control (the display half of storing).
    virtual void showCellValue(int row, int column) = 0;
    // Gives the input focus to the control of a cell.
    virtual void focusCell(int row, int column) = 0;
    // Shows or hides the keypad.
    virtual void keyPadShow(bool show) = 0;
    // A warning-type Yes/No question centred on the entry screen; the buttons may carry other
    // captions.
    virtual bool askYesNo(const QString &message, const QString &yesCaption = QString(),
                          const QString &noCaption = QString()) = 0;
    // A modal information message.
    virtual void showMessage(const QString &message) = 0;
    // The general error display: an error that ended a command line or handler.
    virtual void showError(const QString &message) = 0;
    // Ends the entry screen so that its document opens again on another screen: hands the
    // screen identifier to the document selection screen and closes with the modal result 4.
    virtual void switchToScreen(const QString &scrnID) = 0;
    // Lets the worker switch screens through the screen list, or stops it.
    virtual void setScreenListEnabled(bool enabled) = 0;
};

} // namespace velmora
