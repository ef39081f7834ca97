#include "core/commands/formulatext.h"

#include "core/commands/substitution.h"
#include "core/common/notapplicable.h"
#include "core/model/entrymodel.h"

#include <optional>

namespace velmora {
namespace {

// Where the text written so far ends: in code or inside a quoted literal. A quote written twice
// inside a literal leaves and enters it again, so counting quotes is enough.
class QuoteTracker
{
public:
    void feed(QChar c)
    {
        if (m_quote.isNull() && (c == u'\'' || c == u'"'))
            m_quote = c;
        else if (c == m_quote)
            m_quote = QChar();
    }
    QChar quote() const { return m_quote; }

private:
    QChar m_quote; // null in code
};

void appendQuoted(QString &text, const QString &value, QChar quote)
{
    if (!value.contains(quote)) {
        text += value;
        return;
    }
    QString escaped = value;
    escaped.replace(quote, QString(2, quote));
    text += escaped;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A plain decimal number: blanks, a sign, digits with a point ("5", "5.", ".5", "5.25"), an
// exponent, blanks; a single line end may close it.
struct PlainNumber {
    QStringView sign;
    QStringView digits; // with its point and exponent
};

qsizetype skipDigits(QStringView text, qsizetype at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

std::optional<PlainNumber> plainNumber(QStringView value)
{
    qsizetype end = value.size();
    if (end > 0 && value[end - 1] == u'\n')
        --end;
    while (end > 0 && isBlank(value[end - 1]))
        --end;
    qsizetype at = 0;
    while (at < end && isBlank(value[at]))
        ++at;
    const qsizetype signAt = at;
    if (at < end && (value[at] == u'+' || value[at] == u'-'))
        ++at;
    const qsizetype start = at;
    at = skipDigits(value.first(end), at);
    const bool whole = at > start;
    if (at < end && value[at] == u'.') {
        const qsizetype fraction = at + 1;
        at = skipDigits(value.first(end), fraction);
        if (!whole && at == fraction)
            return std::nullopt;
    } else if (!whole) {
        return std::nullopt;
    }
    if (at < end && (value[at] == u'e' || value[at] == u'E')) {
        qsizetype exponent = at + 1;
        if (exponent < end && (value[exponent] == u'+' || value[exponent] == u'-'))
            ++exponent;
        at = skipDigits(value.first(end), exponent);
        if (at == exponent)
            return std::nullopt;
    }
    if (at != end)
        return std::nullopt;
    return PlainNumber{value.sliced(signAt, start - signAt), value.sliced(start, end - start)};
}

// A number as the engines read it, blanks around it dropped; a sign goes in parentheses. Any
// other value becomes a quoted string.
void appendCodeValue(QString &text, const QString &value)
{
    const std::optional<PlainNumber> number = plainNumber(value);
    if (!number) {
        text += u'\'';
        appendQuoted(text, value, u'\'');
        text += u'\'';
    } else if (number->sign.isEmpty()) {
        text += number->digits;
    } else {
        text += u'(';
        text += number->sign;
        text += number->digits;
        text += u')';
    }
}

} // namespace

FormulaTemplate::FormulaTemplate(const QString &formula)
{
    QuoteTracker tracker;
    walkValueTemplate(
        formula,
        [&](QChar c) {
            tracker.feed(c);
            m_tail += c;
        },
        [&](const QString &reference) {
            m_references.append({m_tail, reference, tracker.quote()});
            m_tail.clear();
        });
}

// The value of a reference as bracketValue gives it, its cell found once.
QString FormulaTemplate::valueOf(EntryModel &model, qsizetype reference) const
{
    const CellGrid &grid = model.grid();
    if (m_cellsGrid != &grid || m_cellsVersion != grid.definitionVersion()) {
        m_cells.clear();
        for (const Reference &each : m_references) {
            m_cells.push_back(each.name.startsWith(u'@') ? model.lastCellOf(each.name)
                                                         : std::nullopt);
        }
        m_cellsGrid = &grid;
        m_cellsVersion = grid.definitionVersion();
    }
    const std::optional<CellPlace> cell = m_cells[size_t(reference)];
    if (cell)
        return model.calculationValueAt(*cell);
    return bracketValue(model, m_references[reference].name);
}

QString FormulaTemplate::fill(EntryModel &model) const
{
    QString text;
    for (qsizetype i = 0; i < m_references.size(); ++i) {
        const Reference &reference = m_references[i];
        text += reference.textBefore;
        QString value = valueOf(model, i);
        if (value.isEmpty() || value == kNotApplicable)
            value = QStringLiteral("0");
        if (reference.quote.isNull())
            appendCodeValue(text, value);
        else
            appendQuoted(text, value, reference.quote);
    }
    text += m_tail;
    return text;
}

QString formulaText(EntryModel &model, const QString &formula)
{
    return FormulaTemplate(formula).fill(model);
}

const FormulaTemplate &FormulaTemplates::of(const QString &formula)
{
    if (const auto found = m_kept.constFind(formula); found != m_kept.cend())
        return *found;
    if (m_kept.size() >= MaxKept)
        m_kept.clear();
    return *m_kept.insert(formula, FormulaTemplate(formula));
}

} // namespace velmora
