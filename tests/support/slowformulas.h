#pragma once

// The slowest formulas a local calculation can be given: calls whose cost grows with the product
// of their arguments' lengths (a trim with a long character set, instr and replace with a long
// needle), their texts as long as the engine allows, repeated until the formula is as long as
// the check allows. Shared by the bound's test and its benchmark.

#include "core/commands/formulacheck.h"

#include <QList>
#include <QString>

namespace velmora::test {

struct SlowFormula {
    QString name;
    QString formula;
};

// A text of n copies of a piece, made inside the formula.
inline QString repeatedText(int n, const QString &piece)
{
    return QStringLiteral("replace(printf('%%1s',''),' ','%2')").arg(QString::number(n), piece);
}

// Sums length(call) until the formula holds kMaxFormulaLength characters at most.
inline QString filledFormula(const QString &call)
{
    const QString term = QStringLiteral("length(%1)").arg(call);
    QString formula = term;
    while (formula.size() + 1 + term.size() <= kMaxFormulaLength)
        formula += u'+' + term;
    return formula;
}

// The forms at the engine's text bound of valueBytes bytes.
inline QList<SlowFormula> slowFormulas(int valueBytes)
{
    const int text = valueBytes - 16;
    // A trim's character set costs 12 bytes a character in SQLite's own bookkeeping.
    const int set = valueBytes / 12 - 2;
    const QString haystack = repeatedText(text, QStringLiteral("a"));
    const QString trimSet = repeatedText(set, QStringLiteral("b")) + QStringLiteral("||'a'");
    const QString needle = repeatedText(text / 2, QStringLiteral("a")) + QStringLiteral("||'b'");
    return {
        {QStringLiteral("ltrim"),
         filledFormula(QStringLiteral("ltrim(%1,%2)").arg(haystack, trimSet))},
        {QStringLiteral("rtrim"),
         filledFormula(QStringLiteral("rtrim(%1,%2)").arg(haystack, trimSet))},
        {QStringLiteral("trim"),
         filledFormula(QStringLiteral("trim(%1,%2)").arg(haystack, trimSet))},
        // the same made by the shortest text: more calls fit into one formula
        {QStringLiteral("ltrim, short calls"),
         filledFormula(QStringLiteral("ltrim(printf('%.%1c','a'),printf('%.%2c','b')||'a')")
                           .arg(QString::number(text), QString::number(set)))},
        {QStringLiteral("trim of kana"),
         filledFormula(
             QStringLiteral("trim(%1,%2)")
                 .arg(repeatedText(text / 3, QStringLiteral("あ")),
                      repeatedText(set, QStringLiteral("い")) + QStringLiteral("||'あ'")))},
        {QStringLiteral("instr"),
         filledFormula(QStringLiteral("instr(%1,%2)").arg(haystack, needle))},
        {QStringLiteral("replace"),
         filledFormula(QStringLiteral("replace(%1,%2,'x')").arg(haystack, needle))},
        {QStringLiteral("printf width"),
         filledFormula(QStringLiteral("printf('%*d',1000000000,1)"))},
        {QStringLiteral("printf precision"),
         filledFormula(QStringLiteral("printf('%.*f',100000000,1.5)"))},
        {QStringLiteral("strftime"),
         filledFormula(QStringLiteral("strftime(%1,'now')")
                           .arg(repeatedText(text / 8, QStringLiteral("%J"))))},
    };
}

} // namespace velmora::test
