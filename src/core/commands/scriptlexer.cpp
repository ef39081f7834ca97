/*
 * Follows a JavaScript text one character at a time with a small state machine. feed hands each
 * character to the handler for the current place. A "/" in code is held as pending until the next
 * character, or a call to place(), settles it as a comment, a regular expression or a division.
 * m_regexAllowed is reset after every token from what that token was. A stack of brace depths lets
 * a "}" inside ${...} return to template text, even across nested templates.
 */
#include "core/commands/scriptlexer.h"

#include <QStringList>

namespace velmora {
namespace {

bool isLineTerminator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isWordCharacter(QChar c)
{
    // "." counts as a word character, so "1.5" or "obj.return" reads as one word, and the latter
    // is no keyword; every non-ASCII character counts as a word character too.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.' || c.unicode() > 0x7f;
}

// Keywords after which an expression, and so a regular expression, may begin.
bool startsExpression(const QString &word)
{
    static const QStringList keywords = {
        QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"),
        QStringLiteral("in"),     QStringLiteral("of"),     QStringLiteral("new"),
        QStringLiteral("delete"), QStringLiteral("void"),   QStringLiteral("throw"),
        QStringLiteral("case"),   QStringLiteral("do"),     QStringLiteral("else"),
        QStringLiteral("yield"),  QStringLiteral("await")};
    // After "return", a following "/x/" is a regular expression; after any other word, such as
    // "x", it divides.
    return keywords.contains(word);
}

} // namespace

ScriptPlace ScriptLexer::place()
{
    // A null character settles a pending "/" as neither comment opener, so asking for the place
    // right after "/" commits it to a regex or a division.
    if (m_slashPending)
        settleSlash(QChar());
    return m_place;
}

void ScriptLexer::feedOperand()
{
    // The pending "/" is settled before the operand arrives, so "a /" followed by an operand reads
    // as a division; after the operand, a "/" in code divides again.
    place();
    finishWord();
    m_escaped = false;
    m_dollarSeen = false;
    if (m_place == ScriptPlace::Code)
        m_regexAllowed = false;
}

void ScriptLexer::feed(QChar c)
{
    if (m_slashPending) {
        settleSlash(c);
        // Otherwise the slash is settled and c still goes to the handler of the new place, for
        // example as the first character of a regex body.
        if (m_place == ScriptPlace::LineComment || m_place == ScriptPlace::BlockComment)
            return; // c was the comment's second character
    }
    switch (m_place) {
    case ScriptPlace::Code:
        feedCode(c);
        return;
    case ScriptPlace::SingleQuoted:
        feedLiteral(c, u'\'');
        return;
    case ScriptPlace::DoubleQuoted:
        feedLiteral(c, u'"');
        return;
    case ScriptPlace::Template:
        feedTemplate(c);
        return;
    case ScriptPlace::Regex:
        feedRegex(c);
        return;
    case ScriptPlace::LineComment:
        if (isLineTerminator(c))
            m_place = ScriptPlace::Code;
        return;
    case ScriptPlace::BlockComment:
        if (m_starSeen && c == u'/')
            m_place = ScriptPlace::Code;
        m_starSeen = c == u'*';
        return;
    }
}

// A "/" in code followed by c ("/" or "*" start a comment; a null c means a value follows).
void ScriptLexer::settleSlash(QChar next)
{
    m_slashPending = false;
    if (next == u'/') {
        m_place = ScriptPlace::LineComment;
    } else if (next == u'*') {
        m_place = ScriptPlace::BlockComment;
        m_starSeen = false;
    } else if (m_regexAllowed) {
        m_place = ScriptPlace::Regex;
    } else {
        m_regexAllowed = true; // a division: an operand follows
    }
}

void ScriptLexer::finishWord()
{
    if (m_word.isEmpty())
        return;
    // A keyword lets the next "/" start a regex; any other identifier or number makes it a
    // division.
    m_regexAllowed = startsExpression(m_word);
    m_word.clear();
}

void ScriptLexer::feedCode(QChar c)
{
    if (isWordCharacter(c)) {
        m_word += c;
        return;
    }
    finishWord();
    if (c.isSpace())
        return;
    if (c == u'/') {
        m_slashPending = true; // m_regexAllowed still tells what the "/" means
        return;
    }
    // Any other punctuation or operator, such as "(" or "=", expects an operand, so a "/" after it
    // starts a regex.
    m_regexAllowed = true;
    if (c == u'\'') {
        m_place = ScriptPlace::SingleQuoted;
    } else if (c == u'"') {
        m_place = ScriptPlace::DoubleQuoted;
    } else if (c == u'`') {
        m_place = ScriptPlace::Template;
    } else if (c == u')' || c == u']') {
        m_regexAllowed = false;
    } else if (c == u'{' && !m_templateBraces.empty()) {
        ++m_templateBraces.back();
    } else if (c == u'}') {
        m_regexAllowed = false;
        // The post-decrement tests the depth before this brace. In "`${ {a:1} }`" the "{" raises
        // the depth to 1 and the first "}" brings it back to 0. The second "}" sees 0, so it pops
        // the entry and returns to template text.
        if (!m_templateBraces.empty() && m_templateBraces.back()-- == 0) {
            m_templateBraces.pop_back();
            m_place = ScriptPlace::Template; // the end of a ${...} part
        }
    }
}

void ScriptLexer::endLiteral()
{
    m_place = ScriptPlace::Code;
    // A finished literal is an operand, so a "/" after it divides.
    m_regexAllowed = false;
}

void ScriptLexer::feedLiteral(QChar c, QChar closing)
{
    if (m_escaped)
        m_escaped = false;
    else if (c == u'\\')
        m_escaped = true;
    else if (c == closing)
        endLiteral();
}

void ScriptLexer::feedTemplate(QChar c)
{
    // The flag only survives one character, so "$" must stand directly before "{"; an escaped "\$"
    // leaves the flag unset.
    const bool afterDollar = m_dollarSeen;
    m_dollarSeen = false;
    if (m_escaped) {
        m_escaped = false;
    } else if (c == u'\\') {
        m_escaped = true;
    } else if (c == u'`') {
        endLiteral();
    } else if (c == u'{' && afterDollar) {
        m_templateBraces.push_back(0);
        m_place = ScriptPlace::Code;
        // The ${...} part starts a fresh expression, so a "/" there opens a regex.
        m_regexAllowed = true;
    } else {
        m_dollarSeen = c == u'$';
    }
}

void ScriptLexer::feedRegex(QChar c)
{
    if (m_escaped)
        m_escaped = false;
    else if (c == u'\\')
        m_escaped = true;
    else if (c == u'/' || isLineTerminator(c))
        endLiteral(); // the flags that may follow read as a word
}

} // namespace velmora
