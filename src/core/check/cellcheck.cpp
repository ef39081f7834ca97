/*
 * Checks the plain fields of one cell definition in data.txt against what the terminal will do
 * with them. Each problem is reported through CheckContext as an error or a warning, with the
 * cell's line and field name. checkCellFields runs the type, colour, format, limit, list,
 * check-box and condition checks in turn, and it never stops on a finding. Tables of member
 * pointers let one loop cover every colour field and every limit with its operator. Cell
 * references are looked up in the screen's reachedAddresses, so an address counts only if that map
 * holds it when these checks run.
 */
#include "core/check/checkcontext.h"

#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/format/decimal.h"
#include "core/model/cellkind.h"
#include "core/model/color.h"

#include <QRegularExpression>

namespace velmora::check {
namespace {

// Pairs the field name that reports show with the TCellAttr member holding its text, so one loop
// can cover the colour table.
struct NamedText {
    const char16_t *field;
    QString TCellAttr::*member;
};

// Ten colour fields: a background and a font colour for each of the normal, focused, entered and
// two out-of-range states.
const NamedText kColours[] = {
    {u"Color", &TCellAttr::Color},
    {u"FontColor", &TCellAttr::FontColor},
    {u"ColorFocused", &TCellAttr::ColorFocused},
    {u"FontColorFocused", &TCellAttr::FontColorFocused},
    {u"ColorEntered", &TCellAttr::ColorEntered},
    {u"FontColorEntered", &TCellAttr::FontColorEntered},
    {u"ColorOutRange1", &TCellAttr::ColorOutRange1},
    {u"FontColorOutRange1", &TCellAttr::FontColorOutRange1},
    {u"ColorOutRange2", &TCellAttr::ColorOutRange2},
    {u"FontColorOutRange2", &TCellAttr::FontColorOutRange2},
};

// Each limit with its operator.
struct Limit {
    // The limit value's report name and member; the operator follows as its own pair, so a bad
    // operator is reported under its own field.
    const char16_t *field;
    QString TCellAttr::*value;
    const char16_t *operatorField;
    QString TCellAttr::*op;
};

// Lower and upper limits of Data1 and Data2; checkLimits checks each value and its operator
// independently.
const Limit kLimits[] = {
    {u"Data1Lower", &TCellAttr::Data1Lower, u"Data1LowerCheck", &TCellAttr::Data1LowerCheck},
    {u"Data1Upper", &TCellAttr::Data1Upper, u"Data1UpperCheck", &TCellAttr::Data1UpperCheck},
    {u"Data2Lower", &TCellAttr::Data2Lower, u"Data2LowerCheck", &TCellAttr::Data2LowerCheck},
    {u"Data2Upper", &TCellAttr::Data2Upper, u"Data2UpperCheck", &TCellAttr::Data2UpperCheck},
};

// Turns a table's UTF-16 literal into the QString that findings carry.
QString field(const char16_t *name)
{
    return QString::fromUtf16(name);
}

bool isStrictColour(const QString &text)
{
    // Exactly '#' and six hex digits in either case: '#1a2B3c' matches, while '#abc' and 'red' do
    // not.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return form.match(text).hasMatch();
}

// Report a colour the builder would stop on (error) or silently misread (warning).
void checkColour(CheckContext &context, int line, const QString &fieldName, const QString &text)
{
    // An empty colour is skipped, and a strict one needs no further test.
    if (text.isEmpty() || isStrictColour(text))
        return;
    try {
        // changeColor picks the outcome: if it parses the text, the finding is only a warning; if
        // it throws Error, the finding is an error carrying its message.
        changeColor(text);
        context.warning(line, fieldName,
                        QStringLiteral("colour '%1' is not # and six hexadecimal digits; it is "
                                       "read as another colour")
                            .arg(text));
    } catch (const Error &e) {
        context.error(line, fieldName,
                      QStringLiteral("colour '%1' does not parse: %2").arg(text, e.message()));
    }
}

// Another capital letter is a plain edit box by design; a lower-case letter (letters match
// case-sensitively), a longer text or a digit is a slip of the author's.
void checkType(CheckContext &context, const DefinedCell &d)
{
    const QString &type = d.cell.CellType;
    // True only for a one-character type in A–Z, such as 'Q'; 'q', 'QQ' and '5' give false.
    const bool capitalLetter = type.size() == 1 && type[0] >= u'A' && type[0] <= u'Z';
    // Only types that cellKindOf maps to OtherEdit are judged, so a known type is never reported
    // here.
    if (cellKindOf(type) == CellKind::OtherEdit && !capitalLetter) {
        context.warning(d.line, QStringLiteral("CellType"),
                        QStringLiteral("unknown cell type '%1': shown as a plain edit box that "
                                       "the range check refuses")
                            .arg(type));
    }
}

// A sample entry of the type a Format formats as, so the formatter runs its whole path.
QString sampleFor(const QString &workingType)
{
    // Each sample has the shape its working type expects, so ChangeDataFormat takes the full path
    // for that type rather than failing early on the input.
    if (workingType == u"T")
        return QStringLiteral("0930");
    if (workingType == u"D")
        return QStringLiteral("20240131");
    return QStringLiteral("1234.5");
}

void checkFormat(CheckContext &context, const DefinedCell &d)
{
    const QString &format = d.cell.Format;
    // A cell without a Format is not checked.
    if (format.isEmpty())
        return;
    // The working type depends on both CellType and Format, so the sample matches what the Format
    // will really format.
    const QString type = formatWorkingType(d.cell.CellType, format);
    try {
        // Only a thrown Error counts. The formatted output is discarded, so a format that runs but
        // gives odd text still passes.
        ChangeDataFormat(d.cell.CellType, sampleFor(type), format,
                         QDateTime(QDate(2024, 1, 31), QTime(9, 30)));
    } catch (const Error &e) {
        context.error(d.line, QStringLiteral("Format"),
                      QStringLiteral("format '%1' is rejected: %2").arg(format, e.message()));
    }
}

void checkLimits(CheckContext &context, const ScreenCells &screen, const DefinedCell &d)
{
    // The operator must equal one of these exactly, so '=>' or ' >' with a blank is reported.
    static const QStringList operators{QStringLiteral(">"), QStringLiteral(">="),
                                       QStringLiteral("<"), QStringLiteral("<=")};
    for (const Limit &limit : kLimits) {
        // The value is trimmed before its kind is decided, so ' @A1' is treated as the address
        // '@A1'.
        const QString value = (d.cell.*limit.value).trimmed();
        // An '@' value must name a reached cell, a non-empty other value must parse as a Decimal,
        // and an empty limit passes.
        if (value.startsWith(u'@')) {
            if (!namesCell(screen, value))
                context.error(d.line, field(limit.field),
                              QStringLiteral("limit '%1' names no cell of the screen").arg(value));
        } else if (!value.isEmpty() && !Decimal::parse(value)) {
            context.error(
                d.line, field(limit.field),
                QStringLiteral("limit '%1' is neither a number nor an address").arg(value));
        }
        // The operator is checked even when its limit is empty.
        const QString &op = d.cell.*limit.op;
        if (!op.isEmpty() && !operators.contains(op)) {
            context.warning(d.line, field(limit.operatorField),
                            QStringLiteral("operator '%1' is not >, >=, < or <=: the limit is "
                                           "always violated")
                                .arg(op));
        }
    }
}

void checkListParams(CheckContext &context, const DefinedCell &d)
{
    // Params is copied because its quotes are removed for the entry check, while findings still
    // quote the original text.
    QString params = d.cell.Params;
    const QString fieldName = QStringLiteral("Params");
    // For php:"key","script" the text after the first '","' with its quotes removed gives script.
    // A missing separator or an empty script is an error, and server lists get no entry check.
    if (params.startsWith(QLatin1String("php:"), Qt::CaseInsensitive)) {
        const qsizetype cut = params.indexOf(QStringLiteral("\",\""));
        const QString script = cut < 0 ? QString() : params.mid(cut + 3).remove(u'"');
        if (cut < 0 || script.isEmpty())
            context.error(
                d.line, fieldName,
                QStringLiteral("server list '%1' needs php:\"key\",\"script\"").arg(params));
        return;
    }
    if (params.isEmpty()) {
        context.warning(d.line, fieldName, QStringLiteral("list cell has no entries"));
        return;
    }
    params.remove(u'"');
    // With the quotes gone, an empty entry appears as an empty split part: '"a",,"b"' gives a,
    // empty, b and is reported, and so does a trailing comma.
    if (params.split(u',').contains(QString()))
        context.warning(d.line, fieldName,
                        QStringLiteral("list '%1' has an empty entry").arg(d.cell.Params));
}

void checkCheckColour(CheckContext &context, const DefinedCell &d)
{
    static const QStringList known{QStringLiteral("black"), QStringLiteral("green"),
                                   QStringLiteral("red"), QStringLiteral("blue")};
    QString colour = d.cell.Params;
    colour.remove(u'"');
    // Quotes are removed and the comparison ignores case, so '"Red"' passes; empty Params is not
    // reported.
    if (!colour.isEmpty() && !known.contains(colour.toLower()))
        context.warning(d.line, QStringLiteral("Params"),
                        QStringLiteral("check colour '%1' is not black, green, red or blue: "
                                       "blue is used")
                            .arg(d.cell.Params));
}

// CndInp and CndCan: "@" items name cells, "%" items read extra values, others are ignored.
void checkCondition(CheckContext &context, const ScreenCells &screen, const DefinedCell &d,
                    const QString &fieldName, const QString &condition)
{
    if (condition.isEmpty())
        return;
    // Items are split on commas without trimming, so 'a, @B2' yields ' @B2', which starts with a
    // blank and is reported as ignored.
    for (const QString &item : condition.split(u',')) {
        if (item.startsWith(u'@')) {
            if (!namesCell(screen, item))
                context.error(d.line, fieldName,
                              QStringLiteral("'%1' names no cell of the screen").arg(item));
        } else if (item.startsWith(u'%')) {
            // A '%' read is only collected here, with its line and field, so it can later be
            // matched against the names in extrasSet.
            context.extrasRead.push_back({item, d.line, fieldName});
        } else {
            context.warning(d.line, fieldName,
                            QStringLiteral("item '%1' is neither a cell nor an extra value and "
                                           "is ignored")
                                .arg(item));
        }
    }
}

} // namespace

bool namesCell(const ScreenCells &screen, const QString &address)
{
    // An empty address never names a cell; the lookup is exact, so case and blanks matter.
    return !address.isEmpty() && screen.reachedAddresses.contains(address);
}

void checkCellFields(CheckContext &context, const ScreenCells &screen, const DefinedCell &d)
{
    // Each check runs whatever earlier checks found, so one cell can produce several findings.
    checkType(context, d);
    for (const NamedText &colour : kColours)
        checkColour(context, d.line, field(colour.field), d.cell.*colour.member);
    checkFormat(context, d);
    checkLimits(context, screen, d);
    // List and check-box cells have their own Params rules; the Params of other kinds are not
    // examined here.
    if (d.cell.Kind == CellKind::List)
        checkListParams(context, d);
    if (d.cell.Kind == CellKind::CheckBox)
        checkCheckColour(context, d);
    // Both condition fields share one checker and differ only in the field name their findings
    // carry.
    checkCondition(context, screen, d, QStringLiteral("CndInp"), d.cell.CndInp);
    checkCondition(context, screen, d, QStringLiteral("CndCan"), d.cell.CndCan);
}

} // namespace velmora::check
