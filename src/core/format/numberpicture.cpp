/*
 * Formats decimals by a number picture of up to three ";"-separated sections for positive,
 * negative and zero values. A section is parsed once: tokenize splits it into digit placeholders,
 * a point, commas, an exponent and literals; resolveGrouping turns commas into a grouping flag or
 * literal text; countPlaceholders derives how many digits the layout shows. prepare rounds the
 * magnitude for the section, and SectionWriter walks the tokens, writing digits from the prepared
 * value and literals as given. An empty first section falls back to formatGeneralNumber, and
 * pictureDecimals reports the first section's fraction placeholders.
 */
#include "core/format/numberpicture.h"

#include <QList>

#include <algorithm>

namespace velmora {

namespace {

// Significant digits formatGeneralNumber keeps before it lays out the value.
constexpr int GeneralPrecision = 15;
// Caps how many zeros after E+ or E- are read as exponent width.
constexpr int MaxExponentDigits = 4;

enum class TokenKind { Digit, Point, Group, Exponent, Literal };

// exponentPlus and exponentDigits matter only for Exponent tokens.
struct Token {
    TokenKind kind;
    QString text;              // literal text; the placeholder or exponent letter
    bool exponentPlus = false; // E+ / e+ shows "+" on positive exponents
    // Minimum width of the written exponent, from the zeros after the sign.
    int exponentDigits = 0;
};

// One section of a picture, read once into tokens and the counts the layout needs.
struct Section {
    QList<Token> tokens;
    // Digit placeholders before and after the point.
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int integerAlways = 0;  // integer positions always shown (from the leftmost 0 on)
    int fractionAlways = 0; // fraction positions always shown (up to the rightmost 0)
    // True when a comma stands between the first and last placeholder.
    bool grouping = false;
    // Set when the section holds an exponent token.
    bool scientific = false;
};

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Index just past the closing quote of the literal opened at `open` (the end if unclosed).
qsizetype literalEnd(QStringView text, qsizetype open)
{
    // Searches for the same quote character that opened the literal.
    const qsizetype close = text.indexOf(text[open], open + 1);
    return close < 0 ? text.size() : close + 1;
}

QList<QStringView> splitSections(QStringView picture)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < picture.size();) {
        // Quoted text is skipped so a ";" inside a literal does not split.
        if (isQuote(picture[i])) {
            i = literalEnd(picture, i);
        } else if (picture[i] == QLatin1Char(';')) {
            sections << picture.mid(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    // The last section is always appended, so the list holds at least one, possibly empty, section
    // for formatNumber's front().
    sections << picture.mid(start);
    // Sections past the third are ignored.
    if (sections.size() > 3)
        sections.resize(3);
    return sections;
}

bool isExponentAt(QStringView text, qsizetype i)
{
    // An E without a following sign is an ordinary literal letter.
    return (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e')) && i + 1 < text.size() &&
           (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-'));
}

QList<Token> tokenize(QStringView text)
{
    QList<Token> tokens;
    bool pointSeen = false;
    bool exponentSeen = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (isQuote(c)) {
            const qsizetype end = literalEnd(text, i);
            // The closing quote is stripped only when there is one.
            const qsizetype contentEnd = (end > i + 1 && text[end - 1] == c) ? end - 1 : end;
            tokens.append({TokenKind::Literal, text.mid(i + 1, contentEnd - i - 1).toString()});
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.append({TokenKind::Digit, QString(c)});
            ++i;
        } else if (c == QLatin1Char('.')) {
            if (!pointSeen) // a second point is ignored
                tokens.append({TokenKind::Point, QString()});
            pointSeen = true;
            ++i;
        } else if (c == QLatin1Char(',')) {
            tokens.append({TokenKind::Group, QString(c)});
            ++i;
        } else if (!exponentSeen && isExponentAt(text, i)) {
            Token exponent{TokenKind::Exponent, QString(c)};
            exponent.exponentPlus = text[i + 1] == QLatin1Char('+');
            i += 2;
            // Zeros after the sign set the exponent width: "E+00" gives width 2.
            while (i < text.size() && text[i] == QLatin1Char('0') &&
                   exponent.exponentDigits < MaxExponentDigits) {
                ++exponent.exponentDigits;
                ++i;
            }
            tokens.append(exponent);
            // Only the first exponent is recognized; later ones become literals.
            exponentSeen = true;
        } else {
            tokens.append({TokenKind::Literal, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// A comma between the first and last placeholder asks for grouping and shows nothing itself;
// a comma outside them is an ordinary character.
void resolveGrouping(Section &section)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.tokens.size(); ++i) {
        if (section.tokens[i].kind == TokenKind::Digit) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    QList<Token> kept;
    for (qsizetype i = 0; i < section.tokens.size(); ++i) {
        Token token = section.tokens[i];
        if (token.kind == TokenKind::Group) {
            // With no placeholders first and last are -1, so every comma becomes literal; "#,##0"
            // groups while the trailing comma of "0," is shown as text.
            if (i > first && i < last) {
                section.grouping = true;
                continue;
            }
            token.kind = TokenKind::Literal;
        }
        kept.append(token);
    }
    section.tokens = kept;
}

void countPlaceholders(Section &section)
{
    bool afterPoint = false;
    int leftmostIntegerZero = -1;
    for (const Token &token : section.tokens) {
        if (token.kind == TokenKind::Point)
            afterPoint = true;
        if (token.kind == TokenKind::Exponent)
            section.scientific = true;
        if (token.kind != TokenKind::Digit)
            continue;
        const bool zero = token.text == QLatin1String("0");
        if (afterPoint) {
            ++section.fractionPlaceholders;
            // fractionAlways becomes the one-based place of the rightmost "0" after the point, so
            // "0.0#" always shows one decimal and may show a second.
            if (zero)
                section.fractionAlways = section.fractionPlaceholders;
        } else {
            // Every integer place from the leftmost "0" rightward always shows: "#,##0" gives
            // integerAlways 1, "00#" gives 3, so its "#" shows a zero too.
            if (zero && leftmostIntegerZero < 0)
                leftmostIntegerZero = section.integerPlaceholders;
            ++section.integerPlaceholders;
        }
    }
    if (leftmostIntegerZero >= 0)
        section.integerAlways = section.integerPlaceholders - leftmostIntegerZero;
}

Section parseSection(QStringView text)
{
    Section section;
    section.tokens = tokenize(text);
    resolveGrouping(section);
    countPlaceholders(section);
    return section;
}

// The digits a section shows: the magnitude rounded to the section's decimals, or for scientific
// notation a mantissa with one digit per integer placeholder and the exponent that goes with it.
struct Shown {
    Decimal digits;
    int exponent = 0;
};

Shown prepare(const Section &section, const Decimal &magnitude)
{
    if (!section.scientific)
        return {magnitude.rounded(section.fractionPlaceholders, Rounding::HalfAwayFromZero), 0};
    // Zero has no magnitude to derive an exponent from.
    if (magnitude.isZero())
        return {magnitude, 0};
    // Every placeholder counts as a significant digit, at least one.
    const int significant = std::max(1, section.integerPlaceholders + section.fractionPlaceholders);
    const Decimal rounded = magnitude.roundedToSignificant(significant, Rounding::HalfAwayFromZero);
    // Taken after rounding, so a carry (99960 -> 100000) moves the exponent; 12345 under
    // "0.00E+00" rounds to 12300, magnitude 5, exponent 4, mantissa 1.23 -> "1.23E+04".
    const int exponent = rounded.magnitude() - section.integerPlaceholders;
    return {rounded.shifted(-exponent), exponent};
}

class SectionWriter
{
public:
    SectionWriter(const Section &section, const Shown &shown, const RegionalSettings &settings)
        : m_section(section), m_shown(shown), m_settings(settings),
          m_integer(shown.digits.integerDigits()),
          m_fraction(shown.digits.fractionDigits(section.fractionPlaceholders))
    {
        m_fractionShown = section.fractionPlaceholders;
        // Trailing zeros past fractionAlways are hidden: 1.50 under "0.0#" shows "1.5", under
        // "0.00" "1.50".
        while (m_fractionShown > section.fractionAlways && m_fraction[m_fractionShown - 1] == '0')
            --m_fractionShown;
    }

    QString write(bool minus)
    {
        // The minus comes before every token, leading literals included.
        if (minus)
            m_out += QLatin1Char('-');
        for (const Token &token : m_section.tokens) {
            switch (token.kind) {
            case TokenKind::Digit:
                m_afterPoint ? writeFractionDigit() : writeIntegerDigit();
                break;
            case TokenKind::Point:
                writePoint();
                break;
            case TokenKind::Exponent:
                writeExponent(token);
                break;
            case TokenKind::Literal:
            case TokenKind::Group:
                m_out += token.text;
                break;
            }
        }
        return m_out;
    }

private:
    // `position` is the power of ten the digit stands for.
    void emitDigit(char digit, int position)
    {
        m_out += QLatin1Char(digit);
        // The separator follows each digit at a positive multiple-of-three place: in 1234567 it
        // follows the 1 (place 6) and the 4 (place 3), giving 1,234,567.
        if (m_section.grouping && position > 0 && position % 3 == 0)
            m_out += m_settings.thousandSeparator;
    }

    // Integer digits beyond the placeholders come out where the first placeholder stands.
    void emitExtraIntegerDigits(int placeholders)
    {
        const int length = int(m_integer.size());
        for (int i = 0; i < length - placeholders; ++i)
            emitDigit(m_integer[size_t(i)], length - 1 - i);
    }

    void writeIntegerDigit()
    {
        // Placeholders align to the right of the integer digits; the last one is place 0.
        const int position = m_section.integerPlaceholders - 1 - m_integerIndex;
        // On the first placeholder, digits the placeholders cannot hold come out first: 12345
        // under "#0" writes 123 here, then 4 and 5.
        if (m_integerIndex++ == 0)
            emitExtraIntegerDigits(m_section.integerPlaceholders);
        const int length = int(m_integer.size());
        if (position < length)
            emitDigit(m_integer[size_t(length - 1 - position)], position);
        else if (position < m_section.integerAlways)
            emitDigit('0', position);
    }

    void writeFractionDigit()
    {
        // Hidden places write nothing but still advance the index.
        if (m_fractionIndex < m_fractionShown)
            m_out += QLatin1Char(m_fraction[size_t(m_fractionIndex)]);
        ++m_fractionIndex;
    }

    void writePoint()
    {
        m_afterPoint = true;
        // Without integer placeholders the integer digits come out at the point, so 12.5 under
        // ".0" still shows 12.5.
        if (m_section.integerPlaceholders == 0)
            emitExtraIntegerDigits(0);
        // The separator appears only when a fraction digit shows: 2 under "0.#" gives "2".
        if (m_fractionShown > 0)
            m_out += m_settings.decimalSeparator;
    }

    void writeExponent(const Token &token)
    {
        m_out += token.text;
        if (m_shown.exponent < 0)
            m_out += QLatin1Char('-');
        else if (token.exponentPlus)
            m_out += QLatin1Char('+');
        // Zero-padded to the width but never cut.
        m_out += QString::number(std::abs(m_shown.exponent))
                     .rightJustified(token.exponentDigits, QLatin1Char('0'));
    }

    const Section &m_section;
    // The writer holds references to the section and the prepared value, so both must outlive it;
    // writeSection keeps them for the whole call.
    const Shown &m_shown;
    const RegionalSettings &m_settings;
    const std::string m_integer;
    const std::string m_fraction;
    int m_fractionShown = 0;
    int m_integerIndex = 0;
    int m_fractionIndex = 0;
    bool m_afterPoint = false;
    QString m_out;
};

QString writeSection(const Section &section, const Shown &shown, bool minus,
                     const RegionalSettings &settings)
{
    return SectionWriter(section, shown, settings).write(minus);
}

} // namespace

QString formatGeneralNumber(const Decimal &value, const RegionalSettings &settings)
{
    if (value.isZero())
        return QStringLiteral("0");
    // Rounded on the magnitude, half away from zero; the sign is prefixed separately.
    const Decimal rounded =
        value.abs().roundedToSignificant(GeneralPrecision, Rounding::HalfAwayFromZero);
    const int magnitude = rounded.magnitude();
    QString out = value.isNegative() ? QStringLiteral("-") : QString();
    // Magnitudes -4 through 15 stay plain: 0.00001234 (magnitude -4) is written out, 0.000001
    // (magnitude -5) becomes "1E-6".
    if (magnitude <= GeneralPrecision && magnitude >= -4) {
        const std::string integer = rounded.integerDigits();
        out += integer.empty() ? QStringLiteral("0") : QString::fromLatin1(integer);
        if (rounded.scale() > 0)
            out += settings.decimalSeparator +
                   QString::fromLatin1(rounded.fractionDigits(rounded.scale()));
        return out;
    }
    // The mantissa keeps one integer digit: 1234567890123456789 rounds to fifteen digits and
    // becomes 1.23456789012346E18, the exponent written without "+" or padding.
    const int exponent = magnitude - 1;
    const Decimal mantissa = rounded.shifted(-exponent);
    out += QString::fromLatin1(mantissa.integerDigits());
    if (mantissa.scale() > 0)
        out += settings.decimalSeparator +
               QString::fromLatin1(mantissa.fractionDigits(mantissa.scale()));
    return out + QLatin1Char('E') + QString::number(exponent);
}

QString formatNumber(const QString &picture, const Decimal &value, const RegionalSettings &settings)
{
    const QList<QStringView> sections = splitSections(picture);
    // An empty first section, which includes an empty picture, uses the general layout.
    if (sections.front().isEmpty())
        return formatGeneralNumber(value, settings);
    const Section positive = parseSection(sections.front());
    // A non-empty second section carries its own sign text and gets no "-"; otherwise a negative
    // value uses the positive section with "-" prepended.
    const bool ownNegative = value.isNegative() && sections.size() > 1 && !sections[1].isEmpty();
    const Section chosen = ownNegative ? parseSection(sections[1]) : positive;
    const Shown shown = prepare(chosen, value.abs());
    // Tested after rounding, so -0.004 under "0.00" reaches the zero branch and shows "0.00"
    // without a sign.
    if (!shown.digits.isZero())
        return writeSection(chosen, shown, value.isNegative() && !ownNegative, settings);
    // A value that shows as zero takes the zero section, or the positive one without a sign.
    const bool ownZero = sections.size() > 2 && !sections[2].isEmpty();
    const Section zero = ownZero ? parseSection(sections[2]) : positive;
    return writeSection(zero, prepare(zero, Decimal()), false, settings);
}

int pictureDecimals(const QString &picture)
{
    // Parsed the same way as in formatNumber, so the count matches the layout: "#,##0.0;-#,##0.0"
    // gives 1.
    return parseSection(splitSections(picture).front()).fractionPlaceholders;
}

} // namespace velmora
