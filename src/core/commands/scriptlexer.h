#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace velmora {

// Where a character of a JavaScript text stands.
enum class ScriptPlace {
    Code,
    SingleQuoted,
    DoubleQuoted,
    Template, // the text of a `...` template, outside its ${...} parts
    Regex,
    LineComment,
    BlockComment,
};

// Follows a JavaScript text character by character far enough to tell whether the next
// character stands in code, inside a string, template or regular-expression literal, or in a
// comment. Whether "/" starts a regular expression or divides is decided the way tokenizers
// usually do: from the token before it.
class ScriptLexer
{
public:
    void feed(QChar c);
    // A literal (number or string) was put into the code at this point.
    void feedOperand();
    ScriptPlace place();
    // Inside a literal, the character before was a backslash that still waits for the
    // character it escapes.
    bool escapePending() const { return m_escaped; }

private:
    void feedCode(QChar c);
    void feedLiteral(QChar c, QChar closing);
    void feedTemplate(QChar c);
    void feedRegex(QChar c);
    void settleSlash(QChar next);
    void finishWord();
    void endLiteral();

    ScriptPlace m_place = ScriptPlace::Code;
    bool m_escaped = false;
    bool m_slashPending = false;       // a "/" in code whose meaning the next character decides
    bool m_starSeen = false;           // in a block comment: the last character was "*"
    bool m_dollarSeen = false;         // in a template: the last character was "$"
    bool m_regexAllowed = true;        // in code: a "/" here starts a regular expression
    QString m_word;                    // the identifier, keyword or number being read
    std::vector<int> m_templateBraces; // per open ${...}: the depth of braces inside it
};

} // namespace velmora
