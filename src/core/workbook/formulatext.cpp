/*
 * Splits workbook formulas into tokens and rewrites them with their relative references moved.
 * tokenizeFormula scans left to right and chooses a token kind from the character at hand.
 * shiftFormula tokenizes, moves each Reference token through shiftReference and shiftCell, and
 * joins the tokens again, re-quoting strings. Whitespace is not kept, so a shifted formula comes
 * back without blanks. A formula that cannot be tokenized comes back unchanged.
 */
#include "core/workbook/formulatext.h"

#include "core/workbook/cellref.h"

#include <QRegularExpression>

namespace velmora {

namespace {

bool isNameChar(QChar c)
{
    // "$" and "." let anchored references and dotted names stay one word.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\';
}

// A quoted sheet name with its "!" and what follows up to the end of the reference.
qsizetype quotedSheetEnd(const QString &text, qsizetype start)
{
    // Starts after the opening quote; a doubled quote is part of the name.
    qsizetype i = start + 1;
    while (i < text.size()) {
        if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') {
            i += 2;
            continue;
        }
        if (text[i] == u'\'')
            break;
        ++i;
    }
    // No closing quote, or no "!" right after it, gives -1, which makes the tokenizer fail.
    if (i + 1 >= text.size() || text[i + 1] != u'!')
        return -1;
    i += 2;
    // In "'My ''s'!A1:B2+1" the scan stops at "+".
    while (i < text.size() && (isNameChar(text[i]) || text[i] == u':'))
        ++i;
    return i;
}

bool isReference(const QString &word)
{
    // Only the part after the last "!" decides. "SUM" fails because a reference needs digits, so
    // it stays a Name.
    const qsizetype bang = word.lastIndexOf(u'!');
    return parseRange(bang < 0 ? QStringView(word) : QStringView(word).mid(bang + 1)).has_value();
}

} // namespace

bool tokenizeFormula(const QString &formula, QList<FormulaToken> &tokens)
{
    using Kind = FormulaToken::Kind;
    // Accepts "12", "1.", ".5" and "2.5E-3"; a sign becomes its own operator token.
    static const QRegularExpression number(
        QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    qsizetype i = 0;
    const qsizetype n = formula.size();
    while (i < n) {
        const QChar c = formula[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'"') {
            QString text;
            ++i;
            // A doubled quote inside the string stands for one quote. Reaching the end before the
            // closing quote fails.
            for (;; ++i) {
                if (i >= n)
                    return false;
                if (formula[i] == u'"') {
                    if (i + 1 < n && formula[i + 1] == u'"') {
                        text += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += formula[i];
            }
            tokens << FormulaToken{Kind::String, text};
        } else if (c == u'\'') {
            const qsizetype end = quotedSheetEnd(formula, i);
            if (end < 0)
                return false;
            tokens << FormulaToken{Kind::Reference, formula.mid(i, end - i)};
            i = end;
        } else if (c == u'#') {
            // Error values such as "#DIV/0!", "#N/A" and "#NAME?" take letters, digits and "/",
            // then one closing "!" or "?".
            qsizetype end = i + 1;
            while (end < n && (formula[end].isLetterOrNumber() || formula[end] == u'/'))
                ++end;
            if (end < n && (formula[end] == u'!' || formula[end] == u'?'))
                ++end;
            tokens << FormulaToken{Kind::Error, formula.mid(i, end - i)};
            i = end;
        } else if (const auto match = number.match(QStringView(formula).mid(i));
                   match.hasMatch() && !(i + match.capturedLength() < n &&
                                         formula[i + match.capturedLength()] == u':')) {
            tokens << FormulaToken{Kind::Number, match.captured()};
            i += match.capturedLength();
        } else if (isNameChar(c)) {
            // Words also take ":" and "!", so "A1:B2" and "Sheet1!A1" are single tokens. A row
            // range such as "1:3" lands here because the number branch refuses a number followed
            // by ":". It becomes a Name, since parseRange needs column letters.
            qsizetype end = i;
            while (end < n &&
                   (isNameChar(formula[end]) || formula[end] == u':' || formula[end] == u'!'))
                ++end;
            const QString word = formula.mid(i, end - i);
            tokens << FormulaToken{isReference(word) ? Kind::Reference : Kind::Name, word};
            i = end;
        } else if (c == u'(' || c == u')' || c == u',') {
            tokens << FormulaToken{c == u'('   ? Kind::Open
                                   : c == u')' ? Kind::Close
                                               : Kind::Comma,
                                   QString(c)};
            ++i;
        } else if (QStringLiteral("+-*/^&=<>%").contains(c)) {
            QString op(c);
            // The two-character comparisons "<=", ">=" and "<>" become one token.
            if (i + 1 < n && (c == u'<' || c == u'>') &&
                (formula[i + 1] == u'=' || (c == u'<' && formula[i + 1] == u'>')))
                op += formula[++i];
            tokens << FormulaToken{Kind::Operator, op};
            ++i;
        } else {
            // Any other character, such as "[" or ";", fails the formula. Tokens added before that
            // stay in the caller's list.
            return false;
        }
    }
    return true;
}

namespace {

QString shiftCell(const QString &cell, int rows, int columns)
{
    // The groups show which part carries "$": group 1 before the column, group 3 before the row.
    // parseCellRef then checks the limits.
    static const QRegularExpression pattern(QStringLiteral("^(\\$?)([A-Za-z]{1,3})(\\$?)(\\d+)$"));
    const auto match = pattern.match(cell);
    if (!match.hasMatch())
        return cell;
    const auto ref = parseCellRef(cell);
    if (!ref)
        return cell;
    const int column = match.captured(1).isEmpty() ? ref->column + columns : ref->column;
    const int row = match.captured(3).isEmpty() ? ref->row + rows : ref->row;
    // Moving left of column A or above row 1 gives "#REF!". "B$3" with rows 2 and columns 1 gives
    // "C$3", while "A1" with columns -1 gives "#REF!".
    if (column < 0 || row < 0)
        return QStringLiteral("#REF!");
    return match.captured(1) + columnName(column) + match.captured(3) + QString::number(row + 1);
}

QString shiftReference(const QString &reference, int rows, int columns)
{
    const qsizetype bang = reference.lastIndexOf(u'!');
    // With no "!", bang + 1 is 0 and the prefix is empty.
    const QString prefix = reference.left(bang + 1);
    // Each corner moves on its own, so in "$A1:B2" only the first corner keeps its column.
    QStringList corners = reference.mid(bang + 1).split(u':');
    for (QString &corner : corners)
        corner = shiftCell(corner, rows, columns);
    return prefix + corners.join(u':');
}

} // namespace

QString shiftFormula(const QString &formula, int rows, int columns)
{
    QList<FormulaToken> tokens;
    if (!tokenizeFormula(formula, tokens))
        return formula;
    QString result;
    for (const FormulaToken &token : tokens) {
        switch (token.kind) {
        case FormulaToken::Kind::Reference:
            result += shiftReference(token.text, rows, columns);
            break;
        case FormulaToken::Kind::String:
            // Strings are stored unquoted, so the quotes are added back and the inner quotes
            // doubled again.
            result += u'"' +
                      QString(token.text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                      u'"';
            break;
        default:
            result += token.text;
        }
    }
    return result;
}

} // namespace velmora
