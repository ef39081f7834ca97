#pragma once

#include "report/recordvalues.h"

#include <QString>

#include <vector>

namespace velmora {

struct SheetOptions {
    QString packages;  // the folder holding one sub-folder per document group
    QString pngFolder; // one PNG per screen goes here (none when empty)
    QString pdfFile;   // one PDF of every screen (none when empty)
};

struct SheetPage {
    QString screenId;
    QString screenName;
    QString pngFile; // empty without a PNG folder
};

// Draws the screens of a record that hold values, in the document's screen order, exactly as the
// entry screen shows them with the stored values read back: the terminal's own screen builder
// and controls draw them. Pictures of photo and note cells come from the record's picture
// files. Writes one PNG per screen and one PDF (vector text, its fonts embedded), one page per
// screen. Throws velmora::Error when the document's package is missing or a file cannot be
// written; needs a QApplication.
std::vector<SheetPage> renderRecordSheets(const RecordValues &record, const SheetOptions &options);

} // namespace velmora
