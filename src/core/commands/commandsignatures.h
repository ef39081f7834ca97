#pragma once

#include <QString>

#include <vector>

namespace velmora {

// What an argument of a command names, so the checker knows which references to follow.
enum class ArgumentRole {
    Text,           // taken as written
    Cell,           // "@" address of a cell of the screen
    PhotoCell,      // a cell of the screen, "this" (the current cell) or empty (no cell)
    Source,         // "@" cell that must exist, "%" extra value read, anything else a literal
    Target,         // "@" cell that must exist or "%" extra value set; nothing else is stored
    CellList,       // comma-separated "@" addresses (setkey)
    Template,       // text with bracketed references, all read
    ReferenceItems, // comma or blank separated items, "@" and "%" ones read (comp)
    KeySequence,    // "reference:name" items whose references are read
    DataSequence,   // "address:name" items: a "%" head may be set from the server's answer
    Screen,         // a screen identifier of the document
    ExtraSet,       // the name of an extra value that is stored
    ExtraRead,      // the name of an extra value that is looked up
    PictureTarget,  // "full" or a cell; an address that names no cell opens the viewer
    PictureSource,  // where a picture comes from: empty or "sd", "url", "c"
    PdfSource,      // where a PDF file comes from: empty or "sd", "url"
    MediaPath,      // the file of the source argument before it
    PhotoId,        // the name of a photo or note file in the picture folder
};

// A command as authors may write it: how many arguments it takes and what each one names. The
// terminal passes a handler the largest count (missing arguments arrive empty); the package
// checker holds authors to the smallest as well.
struct CommandSignature {
    QString name; // lower case
    int minArguments = 0;
    int maxArguments = 0;
    bool wholeParameterText = false; // "if" and "ifstr" cut their parameter text themselves
    std::vector<ArgumentRole> roles; // by position; missing ones are Text
};

// Every command of the language: the one table that the terminal's handlers and the package
// checker are made from. A new command is added here and gets its handler in its group's file.
const std::vector<CommandSignature> &commandSignatures();

// The signature of a lower-case command name, or null for an unknown command.
const CommandSignature *findCommandSignature(const QString &lowerName);

} // namespace velmora
