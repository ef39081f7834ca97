#include "core/commands/conditionscript.h"

#include "core/commands/scriptlexer.h"
#include "core/commands/substitution.h"

#include <QRegularExpression>

namespace velmora {
namespace {

// Escapes every character that could end or change a string, template or regular-expression
// literal. Each is written as a backslash escape that reads as the character itself in all three.
QString escapedForLiteral(const QString &value)
{
    static const QString backslashed = QStringLiteral("\\'\"`$/[]{}");
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (backslashed.contains(c))
            escaped += u'\\' + QString(c);
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == QChar(0x2028) || c == QChar(0x2029))
            escaped += QStringLiteral("\\u") + QString::number(c.unicode(), 16);
        else
            escaped += c;
    }
    return escaped;
}

// A value standing in code: numbers (blanks around them dropped) and true/false as literals,
// anything else as a string.
QString codeLiteral(const QString &value)
{
    static const QRegularExpression number(QStringLiteral(
        "^[ \\t]*([+-]?)(?:0+(?=[0-9]))?([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"
        "[ \\t]*$"));
    if (value.isEmpty() || value == u"true" || value == u"false")
        return value;
    const QRegularExpressionMatch match = number.match(value);
    if (!match.hasMatch())
        return u'\'' + escapedForLiteral(value) + u'\'';
    // Leading zeros dropped: "012" is twelve, not an old-style octal literal.
    const QString digits = match.captured(2) + match.captured(3);
    // A sign in parentheses, so that 10-[@V] with -5 reads 10-(-5).
    return match.captured(1).isEmpty() ? digits : u'(' + match.captured(1) + digits + u')';
}

QString placedValue(const QString &value, ScriptLexer &lexer)
{
    switch (lexer.place()) {
    case ScriptPlace::Code:
        return codeLiteral(value);
    case ScriptPlace::SingleQuoted:
    case ScriptPlace::DoubleQuoted:
    case ScriptPlace::Template:
    case ScriptPlace::Regex:
        // A backslash written right before the reference escapes a blank, not the value.
        return (lexer.escapePending() ? QStringLiteral(" ") : QString()) + escapedForLiteral(value);
    case ScriptPlace::LineComment:
    case ScriptPlace::BlockComment:
        return QString();
    }
    return QString();
}

} // namespace

QString conditionScript(EntryModel &model, const QString &condition)
{
    QString text = condition;
    text.remove(u'"');
    QString script;
    ScriptLexer lexer;
    walkValueTemplate(
        text,
        [&](QChar c) {
            lexer.feed(c);
            script += c;
        },
        [&](const QString &reference) {
            script += placedValue(bracketValue(model, reference), lexer);
            lexer.feedOperand();
        });
    return script;
}

} // namespace velmora
