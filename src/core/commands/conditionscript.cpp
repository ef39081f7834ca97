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

// Cells and extra values carry what workers and servers put in; anything else is written by the
// author.
bool isValueReference(const QString &reference)
{
    return reference.startsWith(u'@') || reference.startsWith(u'%');
}

} // namespace

QString conditionScript(EntryModel &model, const QString &condition)
{
    static const QRegularExpression bracketed(
        QStringLiteral("\\[([^\\[\\]\\x{0000}-\\x{0020}]*)\\]"));
    QString text = condition;
    text.remove(u'"');
    QString script;
    ScriptLexer lexer;
    auto takeAuthorText = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = text[i];
            if (c == u'[' || c == u']')
                continue;
            lexer.feed(c);
            script += c;
        }
    };
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : bracketed.globalMatch(text)) {
        takeAuthorText(at, match.capturedStart());
        const QString reference = match.captured(1);
        if (isValueReference(reference)) {
            script += placedValue(bracketValue(model, reference), lexer);
            lexer.feedOperand();
        } else {
            // A bracketed literal is the author's own text: [5] stands for 5.
            takeAuthorText(match.capturedStart(1), match.capturedEnd(1));
        }
        at = match.capturedEnd();
    }
    takeAuthorText(at, text.size());
    return script;
}

} // namespace velmora
