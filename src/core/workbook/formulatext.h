#pragma once

#include <QList>
#include <QString>

namespace velmora {

// The pieces of a workbook formula (written without its leading "=").
struct FormulaToken {
    enum class Kind { Number, String, Reference, Name, Operator, Open, Close, Comma, Error };
    Kind kind;
    QString text; // a string without its quotes and with doubled quotes made single
};

// Cuts a formula into tokens. A reference keeps its sheet prefix ("'Sheet 1'!$A$1:B2"); a name
// is a function name, TRUE/FALSE or a defined name. Returns false for a text that is no formula
// (an unclosed string, a character no formula has).
bool tokenizeFormula(const QString &formula, QList<FormulaToken> &tokens);

// The formula of a cell that shares the formula of the cell `rows` and `columns` away: its
// relative references moved by that much, "$"-anchored parts kept.
QString shiftFormula(const QString &formula, int rows, int columns);

} // namespace velmora
