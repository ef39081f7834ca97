#include "core/commands/formulatext.h"

#include "core/commands/substitution.h"
#include "core/common/notapplicable.h"

#include <QRegularExpression>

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

QString quoted(const QString &value, QChar quote)
{
    QString escaped = value;
    escaped.replace(quote, QString(2, quote));
    return escaped;
}

// A number as the engines read it, blanks around it dropped; a sign goes in parentheses.
QString codeValue(const QString &value)
{
    static const QRegularExpression number(QStringLiteral(
        "^[ \\t]*([+-]?)([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    const QRegularExpressionMatch match = number.match(value);
    if (!match.hasMatch())
        return u'\'' + quoted(value, u'\'') + u'\'';
    const QString digits = match.captured(2) + match.captured(3);
    return match.captured(1).isEmpty() ? digits : u'(' + match.captured(1) + digits + u')';
}

} // namespace

QString formulaText(EntryModel &model, const QString &formula)
{
    QString text;
    QuoteTracker tracker;
    walkValueTemplate(
        formula,
        [&](QChar c) {
            tracker.feed(c);
            text += c;
        },
        [&](const QString &reference) {
            QString value = bracketValue(model, reference);
            if (value.isEmpty() || value == kNotApplicable)
                value = QStringLiteral("0");
            text += tracker.quote().isNull() ? codeValue(value) : quoted(value, tracker.quote());
        });
    return text;
}

} // namespace velmora
