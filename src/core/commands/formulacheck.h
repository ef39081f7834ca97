#pragma once

#include <QString>

namespace velmora {

// Formulas are SQL expressions filled with values typed by workers, so before any engine sees
// one it must be an expression and nothing else: numbers, quoted strings, operators,
// parentheses, CASE/WHEN/THEN/ELSE/END, CAST(... AS type) and calls of known functions. A
// query, an identifier that is no allowed function, a comment, ";", a variable or a parameter
// makes the formula an evaluation error.

inline constexpr int kMaxFormulaLength = 4000;

// Throws velmora::Error naming what is not allowed.
void checkFormula(const QString &formula);

// True for the functions a formula may call (any letter case).
bool isAllowedFormulaFunction(const QString &name);

} // namespace velmora
