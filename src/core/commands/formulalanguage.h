#pragma once

#include <QList>
#include <QString>

namespace velmora {

// The SQL engine that evaluates a formula: the terminal's own SQLite, or MariaDB/MySQL in server
// mode. Each reads a formula differently, so each has its own list of what a formula may hold.
enum class FormulaDialect { Sqlite, MariaDb };

// A word or symbol a formula may use, with an expression that uses it and evaluates on the
// engine: the list documents itself, and a test runs every example on its engine.
struct FormulaWord {
    QString word; // lower case
    QString example;
};

struct FormulaLanguage {
    QList<FormulaWord> functions; // called with "(" right after the name
    QList<FormulaWord> keywords;  // CASE, AND, NULL, ...
    QList<FormulaWord> castTypes; // the types after AS inside CAST
    QList<FormulaWord> operators; // symbols, parentheses and the comma
    // Every symbol of two or more characters the engine reads as one token, allowed or not, so
    // that "->" is read as the engine reads it and not as "-" and ">".
    QStringList longSymbols;
};

// The one list of each engine, shared by the expression check and the engine itself.
const FormulaLanguage &formulaLanguage(FormulaDialect dialect);

// True for the functions a formula may call on the engine (any letter case).
bool isAllowedFormulaFunction(const QString &name, FormulaDialect dialect);

} // namespace velmora
