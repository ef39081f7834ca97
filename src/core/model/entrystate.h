#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// State fields of the entry screen besides its controls.
struct EntryFormState {
    bool outOfRange = false; // a range check held the value back: Enter does not move on
    QString inpPos;          // keypad entry mode: "C" into the cell, "K" into the keypad panel
    QString docOrt;          // "L" landscape, "P" portrait
    QString StartAddress;    // cell that takes the focus first
    QString KeyBoardShow;    // "show" (any case): keypad shown at once
    bool startInput = false; // an edit cell took the focus and has not been committed yet
    QString GrpID;
    QString DocID;
    QString DocVer;
    QString ScrnID;
    int SCWidth = 0;
    int SCHeight = 0;
    int FOWidth = 0;
    int FOHeight = 0;
    QString httpAddress;
    bool httpUse = false;
    QString extSDpath;
    QString imageFolder; // the terminal's picture folder: photos, notes, downloaded pictures
    QString pdfFolder;   // downloaded PDF files
    QStringList phpAddrs;
    QStringList phpData;
    QStringList empCode;
    QStringList empName;
    QString MESSAGE_CONDITION;
    QString MESSAGE_CONDITION_DESC;

    // The screen's keypad setting: shown at once when KeyBoardShow is "show" in any case.
    bool keyPadWanted() const { return KeyBoardShow.toLower() == u"show"; }
};

} // namespace velmora
