#pragma once

#include "core/commands/formulalanguage.h"

#include <QString>

namespace velmora {

// Formulas are SQL expressions filled with values typed by workers, so before an engine sees one
// it must be an expression and nothing else: numbers, quoted strings, the engine's operators,
// parentheses, CASE/WHEN/THEN/ELSE/END, CAST(... AS type) and calls of the engine's allowed
// functions (formulalanguage.h). The formula is cut into tokens as that engine cuts it: "1abs" is
// one token, "--" opens a comment in SQLite but is two minus signs in MariaDB unless a blank
// follows. A query, an identifier, a quoted name, a comment, ";", a variable or a parameter makes
// the formula an evaluation error.

inline constexpr int kMaxFormulaLength = 4000;

// Throws velmora::Error naming what is not allowed.
void checkFormula(const QString &formula, FormulaDialect dialect);

} // namespace velmora
