/*
 * Translates a workbook formula into an SQL expression by recursive descent over its tokens.
 * translateFormula tokenizes the formula and runs a Translator, whose methods follow operator
 * precedence from comparison down to primary. Each cell read is collected into the result, and
 * FormulaCells supplies the SQL for each cell and for a range average. Anything that cannot be
 * translated throws Unsupported, which translateFormula turns into a reason with no reads.
 * wholeAggregate separately recognizes formulas that are just SUM or AVERAGE of one range.
 */
#include "core/workbook/formulatranslator.h"

#include "core/workbook/cellref.h"
#include "core/workbook/formulatext.h"

namespace velmora {

namespace {

using Kind = FormulaToken::Kind;

// Bounds the CASE that extreme builds, whose comparisons grow as n(n-1)/2; 12 values give 66.
constexpr int kMaxMinMaxOperands = 12;
// The largest range, in cells, that may stand for its cells in SUM, MIN, MAX or AVERAGE; A1:T20 is
// exactly 400.
constexpr int kMaxRangeCells = 400;

// isText is true when the SQL yields text. That holds for string literals, for cells that operand
// reports as text, and for brackets or an IF around either.
struct Value {
    QString sql;
    bool isText = false;
};

// A failed translation: the reason travels up to translateFormula.
struct Unsupported {
    QString why;
};

class Translator
{
public:
    // Only references are held, so the tokens, cells and result must outlive the translator, as
    // they do in translateFormula.
    Translator(const QList<FormulaToken> &tokens, FormulaCells &cells, TranslatedFormula &result)
        : m_tokens(tokens), m_cells(cells), m_result(result)
    {}

    Value formula()
    {
        // Tokens left over after a whole expression, as in "1 2", fail the translation.
        Value value = comparison();
        if (m_at < m_tokens.size())
            fail(QStringLiteral("式の途中の「%1」を読めません").arg(m_tokens[m_at].text));
        return value;
    }

private:
    // Static, so the static helpers below can fail too; it never returns.
    [[noreturn]] static void fail(const QString &why) { throw Unsupported{why}; }

    bool atOperator(QStringView op) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].kind == Kind::Operator &&
               m_tokens[m_at].text == op;
    }
    bool at(Kind kind) const { return m_at < m_tokens.size() && m_tokens[m_at].kind == kind; }
    void expect(Kind kind, const QString &what)
    {
        if (!at(kind))
            fail(QStringLiteral("%1がありません").arg(what));
        ++m_at;
    }

    Value comparison()
    {
        Value left = concatenation();
        static const QStringList operators = {QStringLiteral("="),  QStringLiteral("<>"),
                                              QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("<"),  QStringLiteral(">")};
        for (;;) {
            const auto op = std::find_if(operators.begin(), operators.end(),
                                         [&](const QString &o) { return atOperator(o); });
            if (op == operators.end())
                return left;
            ++m_at;
            const Value right = concatenation();
            // Comparisons associate to the left, so "a=b=c" gives ((a=b)=c); the result is never
            // text.
            left = {u'(' + left.sql + *op + right.sql + u')', false};
        }
    }

    Value concatenation()
    {
        Value value = additive();
        // No SQL is built for "&": an "&" after an operand fails the translation with its own
        // reason.
        if (atOperator(u"&"))
            fail(QStringLiteral("文字列の連結 (&) は変換できません"));
        return value;
    }

    Value additive()
    {
        Value left = multiplicative();
        // Left-associative, so "1-2-3" gives ((1-2)-3).
        while (atOperator(u"+") || atOperator(u"-")) {
            const QString op = m_tokens[m_at++].text;
            const Value right = multiplicative();
            left = {u'(' + left.sql + op + right.sql + u')', false};
        }
        return left;
    }

    Value multiplicative()
    {
        Value left = power();
        while (atOperator(u"*") || atOperator(u"/")) {
            const bool divide = m_tokens[m_at++].text == u"/";
            const Value right = power();
            // Exact division: whole numbers would otherwise divide as integers.
            const QString op = divide ? QStringLiteral("*1.0/") : QStringLiteral("*");
            // 1/2 becomes (1*1.0/2), which is 0.5 rather than 0.
            left = {u'(' + left.sql + op + right.sql + u')', false};
        }
        return left;
    }

    Value power()
    {
        Value left = unary();
        // "2^3^2" groups to the left as power(power(2,3),2).
        while (atOperator(u"^")) {
            ++m_at;
            const Value right = unary();
            left = {QStringLiteral("power(") + left.sql + u',' + right.sql + u')', false};
        }
        return left;
    }

    Value unary()
    {
        // Signs bind tighter than "^" here, since power calls unary for both sides: "-2^2" gives
        // power((-2),2).
        if (atOperator(u"-") || atOperator(u"+")) {
            const bool negate = m_tokens[m_at++].text == u"-";
            const Value value = unary();
            return {negate ? QStringLiteral("(-") + value.sql + u')' : value.sql, false};
        }
        Value value = primary();
        // Each trailing percent divides by 100.0, so "50%" gives (50/100.0).
        while (atOperator(u"%")) {
            ++m_at;
            value = {u'(' + value.sql + QStringLiteral("/100.0)"), false};
        }
        return value;
    }

    Value primary()
    {
        if (m_at >= m_tokens.size())
            fail(QStringLiteral("式が途中で終わっています"));
        // The token is consumed before the switch, so Open and Name go on from the token after it.
        const FormulaToken &token = m_tokens[m_at++];
        switch (token.kind) {
        case Kind::Number:
            return {token.text, false};
        case Kind::String:
            return {stringLiteral(token.text), true};
        case Kind::Reference:
            return cellValue(token.text);
        case Kind::Open: {
            const Value inner = comparison();
            expect(Kind::Close, QStringLiteral("閉じ括弧"));
            return {u'(' + inner.sql + u')', inner.isText};
        }
        case Kind::Name:
            return name(token.text);
        // An operator, closing bracket, comma or error value in operand position fails.
        default:
            fail(QStringLiteral("「%1」は変換できません").arg(token.text));
        }
    }

    static QString stringLiteral(const QString &text)
    {
        // Brackets would be read as references, double quotes are dropped from command lines
        // and a semicolon would end the command.
        if (text.contains(u'[') || text.contains(u']') || text.contains(u'"') ||
            text.contains(u';'))
            fail(QStringLiteral("文字列に [ ] \" ; を含む式は変換できません"));
        // Single quotes are doubled for SQL, so it's gives 'it''s'.
        return u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    }

    SheetRange sameSheetRange(const QString &reference)
    {
        // Any "!" counts as another sheet, even when it names the formula's own sheet.
        if (reference.contains(u'!'))
            fail(QStringLiteral("他のシートのセルを参照する式は変換できません"));
        const auto range = parseRange(reference);
        if (!range)
            fail(QStringLiteral("参照 %1 を読めません").arg(reference));
        return *range;
    }

    Value cellOperand(SheetRef ref)
    {
        QString why;
        const auto operand = m_cells.operand(ref, why);
        if (!operand)
            fail(why);
        // Every cell read is recorded, so a cell read twice appears twice.
        m_result.reads << ref;
        return {operand->text, operand->isText};
    }

    Value cellValue(const QString &reference)
    {
        const SheetRange range = sameSheetRange(reference);
        // A range outside a function argument, as in "A1:B2+1", fails.
        if (range.first != range.last)
            fail(QStringLiteral("範囲 %1 は関数の引数でしか使えません").arg(reference));
        return cellOperand(range.first);
    }

    // The arguments of a function; ranges stand for each of their cells.
    QList<Value> arguments(bool expandRanges)
    {
        expect(Kind::Open, QStringLiteral("関数の括弧"));
        QList<Value> values;
        if (at(Kind::Close)) {
            ++m_at;
            return values;
        }
        for (;;) {
            // Only a reference that is a whole argument, followed by a comma or ")", is expanded.
            // "A1:A3*2" goes through comparison instead and fails there as a range.
            const bool lone =
                at(Kind::Reference) && m_at + 1 < m_tokens.size() &&
                (m_tokens[m_at + 1].kind == Kind::Comma || m_tokens[m_at + 1].kind == Kind::Close);
            if (expandRanges && lone)
                values << rangeValues(m_tokens[m_at++].text);
            else
                values << comparison();
            // SUM(A1:A2,B1) yields three values.
            if (at(Kind::Close)) {
                ++m_at;
                return values;
            }
            expect(Kind::Comma, QStringLiteral("引数の区切り"));
        }
    }

    QList<Value> rangeValues(const QString &reference)
    {
        const SheetRange range = sameSheetRange(reference);
        // Counted in 64 bits because a whole-sheet range has 1048576 times 16384 cells, more than
        // an int holds.
        const qint64 count = qint64(range.last.row - range.first.row + 1) *
                             (range.last.column - range.first.column + 1);
        if (count > kMaxRangeCells)
            fail(QStringLiteral("範囲 %1 が大きすぎます").arg(reference));
        QList<Value> values;
        for (int row = range.first.row; row <= range.last.row; ++row) {
            for (int column = range.first.column; column <= range.last.column; ++column)
                values << cellOperand({row, column});
        }
        return values;
    }

    static QString joined(const QList<Value> &values, const QString &separator)
    {
        QStringList parts;
        for (const Value &value : values)
            parts << value.sql;
        return parts.join(separator);
    }

    // MIN and MAX as CASE expressions: both engines know them, while a multi-argument min()
    // is SQLite's alone.
    static QString extreme(const QList<Value> &values, const QString &op)
    {
        if (values.size() == 1)
            return values[0].sql;
        // MIN of a, b, c gives (CASE WHEN a<=b AND a<=c THEN a WHEN b<=c THEN b ELSE c END).
        QString sql = QStringLiteral("(CASE");
        for (qsizetype i = 0; i + 1 < values.size(); ++i) {
            QStringList conditions;
            for (qsizetype j = i + 1; j < values.size(); ++j)
                conditions << values[i].sql + op + values[j].sql;
            sql += QStringLiteral(" WHEN ") + conditions.join(QStringLiteral(" AND ")) +
                   QStringLiteral(" THEN ") + values[i].sql;
        }
        return sql + QStringLiteral(" ELSE ") + values.last().sql + QStringLiteral(" END)");
    }

    Value average()
    {
        const qsizetype start = m_at;
        expect(Kind::Open, QStringLiteral("関数の括弧"));
        // Only AVERAGE of exactly one reference is accepted, checked by looking ahead one token
        // without consuming it.
        if (!at(Kind::Reference) || m_at + 1 >= m_tokens.size() ||
            m_tokens[m_at + 1].kind != Kind::Close)
            fail(QStringLiteral("AVERAGE は一つの範囲の平均だけを変換できます"));
        const SheetRange range = sameSheetRange(m_tokens[m_at].text);
        // rangeValues does not move m_at. It is called only to apply the size limit and record the
        // reads, and then m_at skips the bracket, the reference and the closing bracket.
        m_at = start;
        rangeValues(m_tokens[start + 1].text); // records the cells it reads
        m_at = start + 3;
        QString why;
        const QString extra = m_cells.averageOf(range, why);
        // An empty text from averageOf means it cannot supply the average; its why becomes the
        // reason.
        if (extra.isEmpty())
            fail(why);
        // The result is wrapped in square brackets, which string literals may not contain.
        return {u'[' + extra + u']', false};
    }

    Value name(const QString &text)
    {
        const QString upper = text.toUpper();
        if (!at(Kind::Open)) {
            // TRUE and FALSE without brackets become 1 and 0; any other bare name fails.
            if (upper == u"TRUE" || upper == u"FALSE")
                return {upper == u"TRUE" ? QStringLiteral("1") : QStringLiteral("0"), false};
            fail(QStringLiteral("名前 %1 を含む式は変換できません").arg(text));
        }
        if (upper == u"AVERAGE")
            return average();
        if (upper == u"SUM" || upper == u"MIN" || upper == u"MAX") {
            const QList<Value> values = arguments(true);
            if (values.isEmpty())
                fail(QStringLiteral("%1 に引数がありません").arg(upper));
            if (upper == u"SUM")
                return {u'(' + joined(values, QStringLiteral("+")) + u')', false};
            // The cap counts values after ranges are expanded, so MIN(A1:A13) has 13 values and
            // fails.
            if (values.size() > kMaxMinMaxOperands)
                fail(QStringLiteral("%1 の値が多すぎます (上限 %2)")
                         .arg(upper)
                         .arg(kMaxMinMaxOperands));
            return {extreme(values, upper == u"MIN" ? QStringLiteral("<=") : QStringLiteral(">=")),
                    false};
        }
        static const QStringList known = {QStringLiteral("ROUND"), QStringLiteral("ABS"),
                                          QStringLiteral("IF"), QStringLiteral("AND"),
                                          QStringLiteral("OR")};
        if (!known.contains(upper))
            fail(QStringLiteral("関数 %1 は変換できません").arg(upper));
        // Ranges are not expanded for these functions, so a range argument fails.
        const QList<Value> values = arguments(false);
        auto need = [&](qsizetype low, qsizetype high) {
            if (values.size() < low || values.size() > high)
                fail(QStringLiteral("%1 の引数の数が違います").arg(upper));
        };
        if (upper == u"ROUND") {
            need(2, 2);
            return {QStringLiteral("round(") + values[0].sql + u',' + values[1].sql + u')', false};
        }
        if (upper == u"ABS") {
            need(1, 1);
            return {QStringLiteral("abs(") + values[0].sql + u')', false};
        }
        if (upper == u"IF") {
            need(2, 3);
            // Without a third argument the else value is 0, and the IF is text when either branch
            // is.
            const Value otherwise = values.size() == 3 ? values[2] : Value{QStringLiteral("0")};
            return {QStringLiteral("(CASE WHEN ") + values[0].sql + QStringLiteral(" THEN ") +
                        values[1].sql + QStringLiteral(" ELSE ") + otherwise.sql +
                        QStringLiteral(" END)"),
                    values[1].isText || otherwise.isText};
        }
        need(1, 30);
        // AND and OR take 1 to 30 arguments, so AND(a,b) gives (a AND b).
        return {u'(' + joined(values, u' ' + upper + u' ') + u')', false}; // AND, OR
    }

    const QList<FormulaToken> &m_tokens;
    FormulaCells &m_cells;
    TranslatedFormula &m_result;
    qsizetype m_at = 0;
};

} // namespace

std::optional<WholeAggregate> wholeAggregate(const QString &formula)
{
    QList<FormulaToken> tokens;
    // Requires exactly four tokens, NAME ( REF ), with no sheet prefix, as in "sum(B2:B9)".
    if (!tokenizeFormula(formula, tokens) || tokens.size() != 4 || tokens[0].kind != Kind::Name ||
        tokens[1].kind != Kind::Open || tokens[2].kind != Kind::Reference ||
        tokens[3].kind != Kind::Close || tokens[2].text.contains(u'!'))
        return std::nullopt;
    const QString function = tokens[0].text.toUpper();
    const auto range = parseRange(tokens[2].text);
    // Only SUM and AVERAGE are accepted, in any letter case; a single cell counts as a range with
    // equal corners.
    if ((function != u"SUM" && function != u"AVERAGE") || !range)
        return std::nullopt;
    return WholeAggregate{function, *range};
}

TranslatedFormula translateFormula(const QString &formula, FormulaCells &cells)
{
    TranslatedFormula result;
    QList<FormulaToken> tokens;
    // An empty or blank formula gives no tokens and the same reason as an unreadable one.
    if (!tokenizeFormula(formula, tokens) || tokens.isEmpty()) {
        result.why = QStringLiteral("式を読めません");
        return result;
    }
    try {
        Translator translator(tokens, cells, result);
        const Value value = translator.formula();
        result.expression = value.sql;
        result.isText = value.isText;
        // ok is set only after the whole formula has been consumed without failing.
        result.ok = true;
    } catch (const Unsupported &unsupported) {
        result.why = unsupported.why;
        // Reads gathered before the failure are dropped, so a failed result reports none.
        result.reads.clear();
    }
    return result;
}

} // namespace velmora
