#include "core/commands/formulacheck.h"

#include "core/common/error.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

const QString kTooLong = QStringLiteral("計算式が長すぎます（%1 文字まで）。");
const QString kRefused = QStringLiteral("計算式に使えない語句があります: %1");
const QString kOpenString = QStringLiteral("計算式の文字列が閉じていません。");
const QString kOpenParenthesis = QStringLiteral("計算式の括弧が閉じていません。");

QSet<QString> wordsOf(const QList<FormulaWord> &list)
{
    QSet<QString> words;
    for (const FormulaWord &entry : list)
        words.insert(entry.word);
    return words;
}

// The lists of one engine as sets.
struct Vocabulary {
    explicit Vocabulary(const FormulaLanguage &language)
        : keywords(wordsOf(language.keywords)), castTypes(wordsOf(language.castTypes)),
          operators(wordsOf(language.operators)), longSymbols(language.longSymbols)
    {}
    QSet<QString> keywords;
    QSet<QString> castTypes;
    QSet<QString> operators;
    QStringList longSymbols;
};

const Vocabulary &vocabulary(FormulaDialect dialect)
{
    static const Vocabulary sqlite(formulaLanguage(FormulaDialect::Sqlite));
    static const Vocabulary mariaDb(formulaLanguage(FormulaDialect::MariaDb));
    return dialect == FormulaDialect::Sqlite ? sqlite : mariaDb;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Both engines read letters, digits, "_", "$" and every character past ASCII as one name.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_' ||
           c == u'$' || c.unicode() >= 0x80;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Walks the formula token by token; every token must be one an expression may hold.
class FormulaScanner
{
public:
    FormulaScanner(const QString &text, FormulaDialect dialect)
        : m_text(text), m_dialect(dialect), m_words(vocabulary(dialect))
    {}

    void check()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (isBlank(c))
                ++m_pos;
            else if (m_expectCastType && !isNameChar(c))
                refuse(u"AS"_s);
            else if (c == u'\'')
                skipString();
            else if (isDigit(c) || (c == u'.' && isDigit(peek(1))))
                skipNumber();
            else if (isNameChar(c))
                checkWord();
            else
                checkSymbol();
        }
        if (m_expectCastType)
            refuse(u"AS"_s);
        if (!m_caseDepths.isEmpty())
            refuse(u"CASE"_s);
        if (!m_parentheses.isEmpty())
            throw Error(kOpenParenthesis);
    }

private:
    QChar peek(qsizetype ahead) const
    {
        const qsizetype at = m_pos + ahead;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }

    QChar nextAfterBlanks() const
    {
        qsizetype at = m_pos;
        while (at < m_text.size() && isBlank(m_text.at(at)))
            ++at;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }

    // A quote inside is written twice. MariaDB reads a backslash as an escape (unless its SQL
    // mode says otherwise), so there the string could end elsewhere than here: refused.
    void skipString()
    {
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text.at(m_pos);
            if ((c == u'\\' && m_dialect == FormulaDialect::MariaDb) ||
                (c.unicode() < 0x20 && !isBlank(c)))
                refuse(c);
            if (c != u'\'')
                continue;
            if (peek(1) != u'\'') {
                ++m_pos;
                // SQLite calls 'name'(...) as a function or reads it as a table.
                if (nextAfterBlanks() == u'(')
                    refuse(u"'("_s);
                return;
            }
            ++m_pos;
        }
        throw Error(kOpenString);
    }

    // Digits, a point, digits and an exponent. A name character or a point right after it makes
    // one token of it for the engine ("1abs" names a function in MariaDB, "0x1F" is hex): refused.
    void skipNumber()
    {
        const qsizetype start = m_pos;
        while (isDigit(peek(0)))
            ++m_pos;
        if (peek(0) == u'.') {
            ++m_pos;
            while (isDigit(peek(0)))
                ++m_pos;
        }
        const QChar e = peek(0);
        if (e == u'e' || e == u'E') {
            const int sign = (peek(1) == u'+' || peek(1) == u'-') ? 1 : 0;
            if (isDigit(peek(1 + sign))) {
                m_pos += 1 + sign;
                while (isDigit(peek(0)))
                    ++m_pos;
            }
        }
        if (isNameChar(peek(0)) || peek(0) == u'.') {
            while (isNameChar(peek(0)) || peek(0) == u'.')
                ++m_pos;
            refuse(m_text.mid(start, m_pos - start));
        }
    }

    void checkWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text.at(m_pos)))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start).toLower();
        if (m_expectCastType) {
            if (!m_words.castTypes.contains(word))
                refuse(word);
            m_expectCastType = false;
            return;
        }
        if (isCall(word))
            return;
        if (!m_words.keywords.contains(word))
            refuse(word);
        if (word == u"as") {
            // Only CAST(value AS type): elsewhere AS would name a column of the query.
            if (m_parentheses.isEmpty() || !m_parentheses.last().cast || m_parentheses.last().typed)
                refuse(word);
            m_parentheses.last().typed = true;
            m_expectCastType = true;
        } else if (word == u"cast") {
            if (nextAfterBlanks() != u'(')
                refuse(word);
            m_castOpens = true;
        } else if (word == u"in" && nextAfterBlanks() != u'(') {
            // SQLite reads a name after IN as a table.
            refuse(word);
        } else if ((word == u"true" || word == u"false" || word == u"null") &&
                   nextAfterBlanks() == u'(') {
            // SQLite reads a literal followed by "(" as the call of a function of that name.
            refuse(word);
        } else {
            checkCaseWord(word);
        }
    }

    // WHEN, THEN, ELSE and END only inside a CASE opened at the same bracket depth: elsewhere
    // both engines read END as a column name.
    void checkCaseWord(const QString &word)
    {
        static const QSet<QString> inside = {u"when"_s, u"then"_s, u"else"_s, u"end"_s};
        const qsizetype depth = m_parentheses.size();
        if (word == u"case") {
            m_caseDepths.append(depth);
        } else if (inside.contains(word)) {
            if (m_caseDepths.isEmpty() || m_caseDepths.last() != depth)
                refuse(word);
            if (word == u"end")
                m_caseDepths.removeLast();
        }
    }

    // A function of the engine's list with its opening parenthesis. MariaDB takes a built-in
    // function only when "(" follows at once; after a blank it looks for a stored function.
    bool isCall(const QString &word) const
    {
        if (!isAllowedFormulaFunction(word, m_dialect))
            return false;
        if (m_dialect == FormulaDialect::MariaDb)
            return peek(0) == u'(';
        return nextAfterBlanks() == u'(';
    }

    void checkSymbol()
    {
        const QString symbol = symbolAt();
        if (isComment(symbol) || !m_words.operators.contains(symbol))
            refuse(symbol);
        m_pos += symbol.size();
        if (symbol == u"(") {
            m_parentheses.append({m_castOpens, false});
        } else if (symbol == u")") {
            if (m_parentheses.isEmpty())
                refuse(symbol);
            m_parentheses.removeLast();
        } else if (symbol == u"," && m_parentheses.isEmpty()) {
            refuse(symbol); // a second column of the query
        }
        m_castOpens = false;
    }

    // The longest symbol of the engine that starts here.
    QString symbolAt() const
    {
        for (const QString &symbol : m_words.longSymbols) {
            if (QStringView(m_text).mid(m_pos, symbol.size()) == symbol)
                return symbol;
        }
        if (m_dialect == FormulaDialect::MariaDb && peek(0) == u'-' && peek(1) == u'-' &&
            (peek(2).isNull() || peek(2).unicode() <= 0x20))
            return u"--"_s;
        return QString(m_text.at(m_pos));
    }

    bool isComment(const QString &symbol) const
    {
        return symbol == u"--" || symbol == u"/*" ||
               (symbol == u"#" && m_dialect == FormulaDialect::MariaDb);
    }

    [[noreturn]] void refuse(const QString &what) const { throw Error(kRefused.arg(what)); }
    [[noreturn]] void refuse(QChar c) const { refuse(QString(c)); }

    struct Parenthesis {
        bool cast;  // opened by CAST
        bool typed; // its AS has come
    };

    const QString &m_text;
    const FormulaDialect m_dialect;
    const Vocabulary &m_words;
    qsizetype m_pos = 0;
    QList<Parenthesis> m_parentheses;
    QList<qsizetype> m_caseDepths; // the bracket depth of each open CASE
    bool m_castOpens = false;
    bool m_expectCastType = false;
};

} // namespace

void checkFormula(const QString &formula, FormulaDialect dialect)
{
    if (formula.size() > kMaxFormulaLength)
        throw Error(kTooLong.arg(kMaxFormulaLength));
    FormulaScanner(formula, dialect).check();
}

} // namespace velmora
