/*
 * Reads a workbook's styles, theme and shared-string parts into plain lists, walking each part
 * once with XmlPart's forward pull loop (next, isStart, isEnd). readStyles collects number
 * formats, fonts, fills, borders and two kinds of xf records. Cell-style xfs are kept only for
 * their locked flag, which cell xfs inherit through xfId. Colours given as rgb, a theme index or a
 * legacy palette index are turned into "#RRGGBB" by colorFromAttributes, with any tint applied
 * last, and readThemeColors supplies the theme list it uses. String items leave out phonetic runs
 * and decode _xHHHH_ escapes, and list sizes are capped through limits.maxItems, with xml.fail
 * called when a cap is reached.
 */
#include "core/workbook/readerparts.h"
#include "core/workbook/xmlpart.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// The legacy palette that indexed colours name (0..63).
constexpr std::array<unsigned, 64> kIndexedPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The Office theme, for workbooks without a theme part: dk1, lt1, dk2, lt2, accent1..6, links.
const QStringList kOfficeTheme = {
    QStringLiteral("000000"), QStringLiteral("FFFFFF"), QStringLiteral("44546A"),
    QStringLiteral("E7E6E6"), QStringLiteral("4472C4"), QStringLiteral("ED7D31"),
    QStringLiteral("A5A5A5"), QStringLiteral("FFC000"), QStringLiteral("5B9BD5"),
    QStringLiteral("70AD47"), QStringLiteral("0563C1"), QStringLiteral("954F72")};

// Masks to 24 bits, then zero-pads to six upper-case hex digits, so 0x44546A gives "#44546A" and
// 0x1FF gives "#0001FF".
QString hexColor(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Lightens (tint > 0) or darkens (tint < 0) each channel, as Excel's tint does to luminance.
unsigned tinted(unsigned rgb, double tint)
{
    unsigned result = 0;
    // Visits red, green and blue in turn through shifts of 16, 8 and 0.
    for (int shift = 16; shift >= 0; shift -= 8) {
        double channel = (rgb >> shift) & 0xFF;
        // For example, channel 100 with tint 0.5 becomes 100 + 155 * 0.5 = 177.5, and with tint
        // -0.25 it becomes 75.
        channel = tint < 0 ? channel * (1 + tint) : channel + (255 - channel) * tint;
        // Adding 0.5 before truncation rounds to the nearest value (177.5 becomes 178), and the
        // clamp keeps tints outside -1..1 within a byte.
        result |= static_cast<unsigned>(std::clamp(channel + 0.5, 0.0, 255.0)) << shift;
    }
    return result;
}

// Resolves the colour attributes of the element the reader is on now, such as color or fgColor.
QString colorOf(const XmlPart &xml, const QStringList &theme)
{
    return colorFromAttributes(xml.attribute(u"rgb"), xml.attribute(u"theme"),
                               xml.attribute(u"tint"), xml.attribute(u"indexed"), theme);
}

// Decodes the _xHHHH_ escapes that workbooks use for control characters.
QString unescapeText(QString text)
{
    // The pattern is compiled once and shared by every call; the contains() test skips regex
    // matching for the common text with no escape.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    if (!text.contains(u"_x"))
        return text;
    QString result;
    qsizetype last = 0;
    // Copies the text between matches and replaces each match by the single UTF-16 unit it
    // encodes, so "A_x000D_B" becomes A, U+000D, B.
    for (auto match = escape.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        result += QStringView(text).mid(last, found.capturedStart() - last);
        result += QChar(static_cast<char16_t>(found.captured(1).toUInt(nullptr, 16)));
        last = found.capturedEnd();
    }
    // The remainder after the last match, or the whole text when nothing matched, is appended.
    return result + QStringView(text).mid(last);
}

} // namespace

// Precedence is rgb, then theme, then indexed; only the first non-empty attribute is used. The
// result is empty when none is set or the chosen one does not parse or is out of range.
QString colorFromAttributes(const QString &rgb, const QString &theme, const QString &tint,
                            const QString &indexed, const QStringList &themeColors)
{
    unsigned value = 0;
    bool ok = false;
    if (!rgb.isEmpty()) {
        // right(6) drops the alpha byte of an ARGB value, so "FF4472C4" gives 0x4472C4.
        value = rgb.right(6).toUInt(&ok, 16);
    } else if (!theme.isEmpty()) {
        static const int order[] = {1, 0, 3, 2}; // theme 0 is lt1, 1 is dk1, 2 lt2, 3 dk2
        // Example: theme="1" maps to index 0 and yields "000000"; indices 4 and above are used as
        // they stand.
        int index = theme.toInt(&ok);
        if (ok && index >= 0 && index < 4)
            index = order[index];
        // A theme list with fewer than 12 entries falls back to the built-in Office colours.
        const QStringList &colors = themeColors.size() >= 12 ? themeColors : kOfficeTheme;
        ok = ok && index >= 0 && index < colors.size();
        if (ok)
            value = colors[index].toUInt(&ok, 16);
    } else if (!indexed.isEmpty()) {
        const int index = indexed.toInt(&ok);
        ok = ok && index >= 0 && index < static_cast<int>(kIndexedPalette.size());
        if (ok)
            value = kIndexedPalette[static_cast<std::size_t>(index)];
    }
    if (!ok)
        return QString();
    // The tint is applied to the resolved base colour, whichever attribute supplied it.
    return hexColor(tint.isEmpty() ? value : tinted(value, xmlNumber(tint, 0)));
}

// Collects the colours of the first clrScheme in document order, using lastClr for system colours.
// The loop stops at its end tag, so later schemes are ignored, and the result is empty when the
// part has no scheme.
QStringList readThemeColors(const QByteArray &bytes, const QString &part)
{
    QStringList colors;
    XmlPart xml(bytes, part);
    bool inScheme = false;
    while (xml.next()) {
        if (xml.isStart(u"clrScheme"))
            inScheme = true;
        else if (xml.isEnd(u"clrScheme"))
            break;
        else if (inScheme && xml.isStart(u"srgbClr"))
            colors << xml.attribute(u"val");
        else if (inScheme && xml.isStart(u"sysClr"))
            colors << xml.attribute(u"lastClr");
    }
    return colors;
}

namespace {

// Consumes the children up to </font>, so the caller's loop resumes after this font. A <b> without
// val counts as bold.
void readFont(XmlPart &xml, WorkbookFont &font, const QStringList &theme)
{
    while (xml.next() && !xml.isEnd(u"font")) {
        if (xml.isStart(u"sz"))
            font.points = xmlNumber(xml.attribute(u"val"), 11);
        else if (xml.isStart(u"b"))
            font.bold = !xml.hasAttribute(u"val") || xmlTrue(xml.attribute(u"val"));
        else if (xml.isStart(u"color"))
            font.color = colorOf(xml, theme);
    }
}

// patternFill comes before its fgColor child, so solid is known when the colour is read. Non-solid
// fills still return an entry, an empty one, so fill indices stay aligned with fillId.
QString readFill(XmlPart &xml, const QStringList &theme)
{
    QString color;
    bool solid = false;
    while (xml.next() && !xml.isEnd(u"fill")) {
        if (xml.isStart(u"patternFill"))
            solid = xml.attribute(u"patternType") == u"solid";
        else if (solid && xml.isStart(u"fgColor"))
            color = colorOf(xml, theme);
    }
    return solid ? color : QString();
}

// start and end are taken as aliases of left and right. Other children, such as diagonal, are read
// but change no side.
WorkbookBorder readBorder(XmlPart &xml)
{
    WorkbookBorder border;
    while (xml.next() && !xml.isEnd(u"border")) {
        const QString style = xml.attribute(u"style");
        const bool drawn = !style.isEmpty() && style != u"none";
        if (xml.isStart(u"left") || xml.isStart(u"start"))
            border.left = drawn;
        else if (xml.isStart(u"right") || xml.isStart(u"end"))
            border.right = drawn;
        else if (xml.isStart(u"top"))
            border.top = drawn;
        else if (xml.isStart(u"bottom"))
            border.bottom = drawn;
    }
    return border;
}

// One xf; `styleLocked` is the protection of the cell style it builds on.
WorkbookCellFormat readFormat(XmlPart &xml, const QList<bool> &styleLocked)
{
    WorkbookCellFormat format;
    // Missing id attributes convert to 0, the first entry of each list.
    format.numberFormat = xml.attribute(u"numFmtId").toInt();
    format.font = xml.attribute(u"fontId").toInt();
    format.fill = xml.attribute(u"fillId").toInt();
    format.border = xml.attribute(u"borderId").toInt();
    // The inherited value is true when xfId is out of range, including when styleLocked is empty.
    format.locked = styleLocked.value(xml.attribute(u"xfId").toInt(), true);
    // A missing applyProtection counts as applying it; only an explicit "0" keeps the inherited
    // value.
    const bool ownProtection = xml.attribute(u"applyProtection") != u"0";
    while (xml.next() && !xml.isEnd(u"xf")) {
        if (xml.isStart(u"alignment")) {
            format.horizontal = xml.attribute(u"horizontal");
            format.vertical = xml.attribute(u"vertical");
            format.wrap = xmlTrue(xml.attribute(u"wrapText"));
        } else if (xml.isStart(u"protection") && ownProtection) {
            format.locked = !xml.hasAttribute(u"locked") || xmlTrue(xml.attribute(u"locked"));
        }
    }
    return format;
}

} // namespace

// Every list keeps the element order of the part, so an index in a list equals the fontId, fillId,
// borderId or style index that refers to it.
WorkbookStyles readStyles(const QByteArray &bytes, const QString &part,
                          const QStringList &themeColors, const WorkbookLimits &limits)
{
    WorkbookStyles styles;
    QList<bool> styleLocked;
    XmlPart xml(bytes, part);
    QString list;
    // The check runs before each append, so a list never grows past maxItems entries.
    auto full = [&](qsizetype size) {
        if (size >= limits.maxItems)
            xml.fail(QStringLiteral("書式が多すぎます"));
    };
    while (xml.next()) {
        if (xml.isStart(u"cellXfs") || xml.isStart(u"cellStyleXfs") || xml.isStart(u"dxfs"))
            list = xml.name().toString();
        else if (xml.isEnd(u"cellXfs") || xml.isEnd(u"cellStyleXfs") || xml.isEnd(u"dxfs"))
            list.clear();
        // Placed after the list update so the closing dxfs tag clears the state first. Fonts,
        // fills and borders inside dxfs would otherwise be appended and shift the indices of the
        // main lists.
        if (list == u"dxfs")
            continue; // differential formats of conditional formatting
        if (xml.isStart(u"numFmt")) {
            styles.numberFormats.insert(xml.attribute(u"numFmtId").toInt(),
                                        xml.attribute(u"formatCode"));
        } else if (xml.isStart(u"font")) {
            full(styles.fonts.size());
            styles.fonts << WorkbookFont{};
            readFont(xml, styles.fonts.last(), themeColors);
        } else if (xml.isStart(u"fill")) {
            full(styles.fills.size());
            styles.fills << readFill(xml, themeColors);
        } else if (xml.isStart(u"border")) {
            full(styles.borders.size());
            styles.borders << readBorder(xml);
        } else if (xml.isStart(u"xf") && list == u"cellStyleXfs") {
            full(styleLocked.size());
            styleLocked << readFormat(xml, {}).locked;
        } else if (xml.isStart(u"xf") && list == u"cellXfs") {
            full(styles.formats.size());
            styles.formats << readFormat(xml, styleLocked);
        }
    }
    return styles;
}

namespace {

// The text of one <si> or <is>: its runs in order, without the phonetic readings (rPh).
QString readStringItem(XmlPart &xml, QStringView endName)
{
    QString text;
    // A counter rather than a flag, so nested or repeated phonetic elements are excluded until
    // each one closes.
    int phonetic = 0;
    while (xml.next() && !xml.isEnd(endName)) {
        if (xml.isStart(u"rPh") || xml.isStart(u"phoneticPr"))
            ++phonetic;
        else if (xml.isEnd(u"rPh") || xml.isEnd(u"phoneticPr"))
            --phonetic;
        else if (xml.isStart(u"t") && phonetic == 0)
            text += xml.text();
    }
    // Escapes are decoded after the runs are joined.
    return unescapeText(text);
}

} // namespace

// A string's position in the result is its shared-string index, because every <si> adds exactly
// one entry, even an empty one.
QStringList readSharedStrings(const QByteArray &bytes, const QString &part,
                              const WorkbookLimits &limits)
{
    QStringList strings;
    XmlPart xml(bytes, part);
    while (xml.next()) {
        if (!xml.isStart(u"si"))
            continue;
        // Shared strings may number ten times the style limit before xml.fail is called.
        if (strings.size() >= limits.maxItems * 10)
            xml.fail(QStringLiteral("共有文字列が多すぎます"));
        strings << readStringItem(xml, u"si");
    }
    return strings;
}

// Expects the reader to be on the cell's <is> start, and reads up to its end tag.
QString readInlineString(XmlPart &xml)
{
    return readStringItem(xml, u"is");
}

} // namespace velmora
