#include "core/commands/formulacheck.h"

#include "core/common/error.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

const QString kTooLong = QStringLiteral("計算式が長すぎます（%1 文字まで）。");
const QString kRefused = QStringLiteral("計算式に使えない語句があります: %1");
const QString kOpenString = QStringLiteral("計算式の文字列が閉じていません。");

const QSet<QString> &allowedFunctions()
{
    static const QSet<QString> names = {
        // arithmetic
        u"abs"_s, u"round"_s, u"ceil"_s, u"ceiling"_s, u"floor"_s, u"trunc"_s, u"truncate"_s,
        u"sign"_s, u"mod"_s, u"power"_s, u"pow"_s, u"sqrt"_s, u"cbrt"_s, u"exp"_s, u"ln"_s,
        u"log"_s, u"log10"_s, u"log2"_s, u"pi"_s, u"degrees"_s, u"radians"_s,
        // trigonometry
        u"sin"_s, u"cos"_s, u"tan"_s, u"asin"_s, u"acos"_s, u"atan"_s, u"atan2"_s, u"sinh"_s,
        u"cosh"_s, u"tanh"_s, u"asinh"_s, u"acosh"_s, u"atanh"_s,
        // choices
        u"max"_s, u"min"_s, u"greatest"_s, u"least"_s, u"coalesce"_s, u"ifnull"_s, u"nullif"_s,
        u"iif"_s, u"if"_s,
        // text
        u"length"_s, u"char_length"_s, u"substr"_s, u"substring"_s, u"instr"_s, u"upper"_s,
        u"lower"_s, u"trim"_s, u"ltrim"_s, u"rtrim"_s, u"replace"_s, u"concat"_s};
    return names;
}

// Words that make up CASE, CAST and the operators written as words.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = {u"case"_s,    u"when"_s,  u"then"_s, u"else"_s, u"end"_s,
                                        u"and"_s,     u"or"_s,    u"not"_s,  u"is"_s,   u"null"_s,
                                        u"between"_s, u"in"_s,    u"like"_s, u"div"_s,  u"xor"_s,
                                        u"true"_s,    u"false"_s, u"as"_s};
    return words;
}

// The types a CAST may name after AS.
const QSet<QString> &castTypes()
{
    static const QSet<QString> types = {u"integer"_s, u"int"_s,     u"real"_s,   u"text"_s,
                                        u"numeric"_s, u"decimal"_s, u"signed"_s, u"unsigned"_s,
                                        u"char"_s,    u"double"_s,  u"float"_s};
    return types;
}

bool isWordStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isWordChar(QChar c)
{
    return isWordStart(c) || (c >= u'0' && c <= u'9');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the formula token by token; every token must be one an expression may hold.
class FormulaScanner
{
public:
    explicit FormulaScanner(const QString &text) : m_text(text) {}

    void check()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
                ++m_pos;
            else if (c == u'\'' || c == u'"')
                skipString(c);
            else if (isDigit(c) || (c == u'.' && isDigit(peek(1))))
                skipNumber();
            else if (isWordStart(c))
                checkWord();
            else
                checkOperator(c);
        }
    }

private:
    QChar peek(int ahead) const
    {
        const qsizetype at = m_pos + ahead;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }

    // A quote inside is written twice. A backslash is refused: the server reads it as an escape,
    // so the string would end elsewhere there than here.
    void skipString(QChar quote)
    {
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text.at(m_pos);
            if (c == u'\\' || c.unicode() < 0x20)
                refuse(c);
            if (c != quote)
                continue;
            if (peek(1) != quote) {
                ++m_pos;
                m_lastWord.clear();
                return;
            }
            ++m_pos;
        }
        throw Error(kOpenString);
    }

    void skipNumber()
    {
        while (isDigit(peek(0)) || peek(0) == u'.')
            ++m_pos;
        const QChar e = peek(0);
        if (e == u'e' || e == u'E') {
            const int sign = (peek(1) == u'+' || peek(1) == u'-') ? 1 : 0;
            if (isDigit(peek(1 + sign))) {
                m_pos += 1 + sign;
                while (isDigit(peek(0)))
                    ++m_pos;
            }
        }
        m_lastWord.clear();
    }

    void checkWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isWordChar(m_text.at(m_pos)))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start).toLower();
        const bool afterAs = m_lastWord == u"as";
        m_lastWord = word;
        if (afterAs) {
            if (!castTypes().contains(word))
                refuse(word);
            return;
        }
        if (keywords().contains(word))
            return;
        if ((word == u"cast" || isAllowedFormulaFunction(word)) && nextIsOpeningParenthesis())
            return;
        refuse(word);
    }

    bool nextIsOpeningParenthesis() const
    {
        qsizetype at = m_pos;
        while (at < m_text.size() && m_text.at(at) == u' ')
            ++at;
        return at < m_text.size() && m_text.at(at) == u'(';
    }

    void checkOperator(QChar c)
    {
        static const QString operators = QStringLiteral("+-*/%<>=!|&^~,()");
        const bool comment = (c == u'-' && peek(1) == u'-') || (c == u'/' && peek(1) == u'*');
        if (!operators.contains(c) || comment)
            refuse(comment ? m_text.mid(m_pos, 2) : QString(c));
        ++m_pos;
        m_lastWord.clear();
    }

    [[noreturn]] void refuse(const QString &what) const { throw Error(kRefused.arg(what)); }
    [[noreturn]] void refuse(QChar c) const { refuse(QString(c)); }

    const QString &m_text;
    qsizetype m_pos = 0;
    QString m_lastWord;
};

} // namespace

bool isAllowedFormulaFunction(const QString &name)
{
    return allowedFunctions().contains(name.toLower());
}

void checkFormula(const QString &formula)
{
    if (formula.size() > kMaxFormulaLength)
        throw Error(kTooLong.arg(kMaxFormulaLength));
    FormulaScanner(formula).check();
}

} // namespace velmora
