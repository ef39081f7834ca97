#pragma once

#include "core/workbook/workbook.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// How a translated formula reads one cell of its sheet.
struct FormulaOperand {
    QString text;        // "[@A01]" for a cell of the screen, "'[@A01]'" for a text cell, a literal
    bool isText = false; // compares as text
};

// What a translation needs from the sheet around the formula.
class FormulaCells
{
public:
    virtual ~FormulaCells() = default;
    // The operand for a cell of the formula's own sheet; empty with `why` set when it cannot
    // be read.
    virtual std::optional<FormulaOperand> operand(SheetRef ref, QString &why) = 0;
    // The extra value ("%NAME") that an "average" line fills with the average of the range's
    // cells that hold a value; empty with `why` set when the range cannot be averaged so.
    virtual QString averageOf(const SheetRange &range, QString &why) = 0;
};

struct TranslatedFormula {
    bool ok = false;
    QString why;           // the reason a formula was not translated
    QString expression;    // an SQL expression with [@address] and [%extra] references
    bool isText = false;   // the result is a text, not a number
    QList<SheetRef> reads; // every cell the formula reads
};

// A formula that is SUM or AVERAGE of one range of its sheet and nothing else: a "sum" or
// "average" line over a group of cells computes it.
struct WholeAggregate {
    QString function; // SUM or AVERAGE
    SheetRange range;
};
std::optional<WholeAggregate> wholeAggregate(const QString &formula);

// Turns a formula of the supported set (SUM, AVERAGE, MIN, MAX, ROUND, ABS, IF, AND, OR, numbers,
// texts, arithmetic, comparisons, references and ranges of the same sheet) into an expression
// that both formula engines evaluate as the workbook does: divisions are exact, powers call
// power(), comparisons give 1 or 0.
TranslatedFormula translateFormula(const QString &formula, FormulaCells &cells);

} // namespace velmora
