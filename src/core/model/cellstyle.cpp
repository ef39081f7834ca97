/*
 * Turns fields of a cell's definition into values the screen applies to its control: font size,
 * border sides, text placement, list items and check colour. It also builds a cell's control name
 * and reads a row and column back from one. All functions are pure and work only on the texts they
 * are given.
 */
#include "core/model/cellstyle.h"

namespace velmora {

int cellPointSize(int fontSize)
{
    // For example, 40 gives 34 but 41 gives 31, so sizes 41 to 44 come out smaller than 40.
    return fontSize <= 40 ? fontSize - 6 : fontSize - 10;
}

int cellBorderSides(const QString &rulerType)
{
    // For example, "5" gives 5, left and right, and "F" all four sides; lower-case "f" or "10"
    // gives 0.
    if (rulerType.size() != 1)
        return 0;
    const char16_t c = rulerType[0].unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

Placement cellVerticalPlacement(const QString &textArrangeVertical)
{
    if (textArrangeVertical == u"T")
        return Placement::Near;
    if (textArrangeVertical == u"B")
        return Placement::Far;
    return Placement::Center;
}

Placement cellHorizontalPlacement(const QString &textArrangeHorizontal, Placement fallback)
{
    if (textArrangeHorizontal == u"L")
        return Placement::Near;
    if (textArrangeHorizontal == u"C")
        return Placement::Center;
    if (textArrangeHorizontal == u"R")
        return Placement::Far;
    return fallback;
}

QStringList cellListItems(const QString &params)
{
    QString text = params;
    // Quotes are removed anywhere in the text, not only at its ends.
    text.remove(u'"');
    if (text.isEmpty())
        return {};
    // Empty parts are kept: "a,,b" gives three items and "," gives two empty ones.
    return text.split(u',', Qt::KeepEmptyParts);
}

CheckColor cellCheckColor(const QString &params)
{
    QString text = params;
    text.remove(u'"');
    text = text.toLower();
    if (text == u"black")
        return CheckColor::Black;
    if (text == u"green")
        return CheckColor::Green;
    if (text == u"red")
        return CheckColor::Red;
    // Any other text, the empty one included, gives blue.
    return CheckColor::Blue;
}

QString cellControlName(int row, int column)
{
    // Put together in place: a screen names thousands of cells while it is built.
    QString name = QStringLiteral("Cell");
    // Ten characters: four for "Cell" and three for each number.
    name.reserve(10);
    for (const int number : {row, column}) {
        const QString digits = QString::number(number);
        // Zero-padded to three digits, so row 5, column 12 becomes "Cell005012"; MAX_ROW and
        // MAX_COLUMN fit in three.
        for (qsizetype i = digits.size(); i < 3; ++i)
            name += u'0';
        name += digits;
    }
    return name;
}

bool cellFromControlName(const QString &name, int *row, int *column)
{
    // Names longer than ten characters are accepted, and the characters after the tenth are
    // ignored.
    if (name.size() < 10 || !name.startsWith(QStringLiteral("Cell")))
        return false;
    bool rowOk = false;
    bool columnOk = false;
    *row = name.mid(4, 3).toInt(&rowOk);
    *column = name.mid(7, 3).toInt(&columnOk);
    // Both parts must read as numbers; on failure *row or *column still receives toInt's result.
    return rowOk && columnOk;
}

} // namespace velmora
