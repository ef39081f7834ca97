#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// How the screen stands, from the header's "L" or "P"; any other text is neither, and the
// screen then shows no keypad.
enum class ScreenOrientation { Unknown, Landscape, Portrait };
// Where the keypad's keys type, from the header's "C" or "K"; any other text is neither.
enum class KeyTarget { Unknown, Cell, KeyPadBuffer };

ScreenOrientation screenOrientationOf(const QString &code);
KeyTarget keyTargetOf(const QString &code);
// Whether the header's keypad setting shows the keypad at once: "show" in any case.
bool keyPadShownOf(const QString &code);

// State fields of the entry screen besides its controls.
struct EntryFormState {
    bool outOfRange = false; // a range check held the value back: Enter does not move on
    KeyTarget inpPos = KeyTarget::Unknown;                 // where keypad keys type
    ScreenOrientation docOrt = ScreenOrientation::Unknown; // how the screen stands
    QString StartAddress;                                  // cell that takes the focus first
    bool keyPadAtStart = false;                            // the keypad shows when the screen opens
    bool startInput = false; // an edit cell took the focus and has not been committed yet
    QString GrpID;
    QString DocID;
    QString DocVer;
    QString ScrnID;
    int FOWidth = 0;
    int FOHeight = 0;
    QString httpAddress;
    bool httpUse = false;
    QString extSDpath;
    QString imageFolder; // the terminal's picture folder: photos, notes, downloaded pictures
    QString pdfFolder;   // downloaded PDF files
    QString MESSAGE_CONDITION;
    QString MESSAGE_CONDITION_DESC;
};

} // namespace velmora
