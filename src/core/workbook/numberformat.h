#pragma once

#include <QString>

namespace velmora {

// A workbook number format read as the terminal's display picture.
struct CellPicture {
    enum class Kind { General, Number, Date, Time, DateTime, Text };
    Kind kind = Kind::General;
    QString picture;    // the terminal's picture ("0.00", "yyyy/mm/dd", "hh:nn"); empty for General
    int digits = 0;     // decimal digits of a number picture
    bool agrees = true; // false: the format has no equivalent (why says what), shown as typed
    QString why;
};

// Reads a format code: number pictures of 0, #, ".", ",", literals and scientific notation are
// the same in both languages; date and time codes agree once minutes ("mm" after hours or before
// seconds) become "nn". Colours, conditions, percent, fractions, eras and padding do not agree.
CellPicture pictureOfFormat(const QString &code);

// The cell's Format text for a picture: "N","0.00","2","R" for numbers, "D","yyyy/mm/dd" for
// dates, "T","hh:nn" for times; empty for General and pictures that do not agree.
QString formatField(const CellPicture &picture);

// A workbook's date serial (days since 1899-12-30, the fraction the time of day) as the
// digits a date cell takes ("20250131") and a time cell takes ("0930").
QString dateDigitsOfSerial(double serial);
QString timeDigitsOfSerial(double serial);

} // namespace velmora
