/*
 * Builds the list of functions, keywords, cast types and symbols a formula may use on each of the
 * two engines, and answers whether a function name is allowed. Each engine's language starts from
 * the shared functions, keywords and operators and then appends what only that engine reads; the
 * cast types and the long-symbol list are written out in full for each engine. formulaLanguage
 * returns function-local statics built on first use, and isAllowedFormulaFunction builds its name
 * sets from those same lists, so the two views cannot drift apart. Every word is stored in lower
 * case, and a lookup lowers the asked name first.
 */
#include "core/commands/formulalanguage.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

// Arithmetic, choices and text functions both engines know under the same name.
QList<FormulaWord> commonFunctions()
{
    // Each entry pairs the lower-case name with a call that runs on the engine. sqliteLanguage and
    // mariaDbLanguage both copy this list before adding their own functions, so a name belongs
    // here only when both engines accept it under that name.
    return {
        {u"abs"_s, u"abs(-1.5)"_s},
        {u"round"_s, u"round(1.25, 1)"_s},
        {u"ceil"_s, u"ceil(1.2)"_s},
        {u"ceiling"_s, u"ceiling(1.2)"_s},
        {u"floor"_s, u"floor(1.8)"_s},
        {u"sign"_s, u"sign(-2)"_s},
        {u"mod"_s, u"mod(7, 3)"_s},
        {u"power"_s, u"power(2, 10)"_s},
        {u"pow"_s, u"pow(2, 0.5)"_s},
        {u"sqrt"_s, u"sqrt(2)"_s},
        {u"exp"_s, u"exp(1)"_s},
        {u"ln"_s, u"ln(2)"_s},
        {u"log"_s, u"log(100)"_s},
        {u"log10"_s, u"log10(1000)"_s},
        {u"log2"_s, u"log2(8)"_s},
        {u"pi"_s, u"pi()"_s},
        {u"degrees"_s, u"degrees(1)"_s},
        {u"radians"_s, u"radians(180)"_s},
        {u"sin"_s, u"sin(1)"_s},
        {u"cos"_s, u"cos(1)"_s},
        {u"tan"_s, u"tan(1)"_s},
        {u"asin"_s, u"asin(0.5)"_s},
        {u"acos"_s, u"acos(0.5)"_s},
        {u"atan"_s, u"atan(1)"_s},
        {u"atan2"_s, u"atan2(1, 2)"_s},
        {u"coalesce"_s, u"coalesce(NULL, 1)"_s},
        {u"ifnull"_s, u"ifnull(NULL, 1)"_s},
        {u"nullif"_s, u"nullif(1, 2)"_s},
        {u"length"_s, u"length('長さ')"_s},
        {u"substr"_s, u"substr('abc', 2)"_s},
        {u"substring"_s, u"substring('abc', 2, 1)"_s},
        {u"instr"_s, u"instr('abc', 'c')"_s},
        {u"upper"_s, u"upper('a')"_s},
        {u"lower"_s, u"lower('A')"_s},
        {u"trim"_s, u"trim(' a ')"_s},
        {u"ltrim"_s, u"ltrim(' a')"_s},
        {u"rtrim"_s, u"rtrim('a ')"_s},
    };
}

// Shared keywords. MariaDB later adds "mod" as a keyword while "mod" is also a shared function, so
// on MariaDB both mod(7, 3) and 7 MOD 3 are listed.
QList<FormulaWord> commonKeywords()
{
    return {
        {u"case"_s, u"CASE 1 WHEN 1 THEN 'a' END"_s},
        {u"when"_s, u"CASE WHEN 1 > 0 THEN 'a' END"_s},
        {u"then"_s, u"CASE WHEN 1 > 0 THEN 'a' END"_s},
        {u"else"_s, u"CASE WHEN 1 < 0 THEN 'a' ELSE 'b' END"_s},
        {u"end"_s, u"CASE WHEN 1 < 0 THEN 'a' END"_s},
        {u"and"_s, u"1 AND 0"_s},
        {u"or"_s, u"1 OR 0"_s},
        {u"not"_s, u"NOT 0"_s},
        {u"is"_s, u"1 IS NOT NULL"_s},
        {u"null"_s, u"NULL"_s},
        {u"between"_s, u"2 BETWEEN 1 AND 3"_s},
        {u"in"_s, u"2 IN (1, 2)"_s},
        {u"cast"_s, u"CAST('1.5' AS DECIMAL)"_s},
        {u"as"_s, u"CAST(1.5 AS INTEGER)"_s},
        {u"true"_s, u"TRUE"_s},
        {u"false"_s, u"FALSE"_s},
    };
}

// Every two-character entry here (<=, >=, !=, <>, <<, >>, ||) also appears in both longSymbols
// lists, so each engine's tokenizer reads it as one symbol and not as two single characters.
QList<FormulaWord> commonOperators()
{
    return {
        {u"+"_s, u"1 + 2"_s},       {u"-"_s, u"1 - 2"_s},       {u"*"_s, u"2 * 3"_s},
        {u"/"_s, u"7 / 2"_s},       {u"%"_s, u"7 % 3"_s},       {u"<"_s, u"1 < 2"_s},
        {u">"_s, u"1 > 2"_s},       {u"<="_s, u"1 <= 2"_s},     {u">="_s, u"1 >= 2"_s},
        {u"="_s, u"1 = 2"_s},       {u"!="_s, u"1 != 2"_s},     {u"<>"_s, u"1 <> 2"_s},
        {u"&"_s, u"6 & 3"_s},       {u"|"_s, u"6 | 3"_s},       {u"<<"_s, u"1 << 4"_s},
        {u">>"_s, u"16 >> 2"_s},    {u"~"_s, u"~5"_s},          {u"||"_s, u"'1' || '2'"_s},
        {u"("_s, u"(1 + 2) * 3"_s}, {u")"_s, u"(1 + 2) * 3"_s}, {u","_s, u"round(1.5, 0)"_s},
    };
}

// SQLite's language: the shared functions plus hyperbolic, date, text and type functions, SQLite's
// cast types, and "==" as a second spelling of equality.
FormulaLanguage sqliteLanguage()
{
    FormulaLanguage language;
    language.functions = commonFunctions();
    // The math functions SQLite lacks (cbrt) are added by the local engine. Dates and printf
    // are pure and their results are kept short by the engine's bound on text length.
    language.functions += {
        {u"trunc"_s, u"trunc(-1.8)"_s},
        {u"cbrt"_s, u"cbrt(27)"_s},
        {u"sinh"_s, u"sinh(1)"_s},
        {u"cosh"_s, u"cosh(1)"_s},
        {u"tanh"_s, u"tanh(1)"_s},
        {u"asinh"_s, u"asinh(1)"_s},
        {u"acosh"_s, u"acosh(2)"_s},
        {u"atanh"_s, u"atanh(0.5)"_s},
        {u"max"_s, u"max(1, 2, 3)"_s},
        {u"min"_s, u"min(1, 2, 3)"_s},
        {u"iif"_s, u"iif(1 > 0, 'a', 'b')"_s},
        {u"replace"_s, u"replace('abc', 'b', 'x')"_s},
        {u"julianday"_s, u"julianday('2024-02-29 12:00')"_s},
        {u"strftime"_s, u"strftime('%Y/%m/%d %H:%M', '2024-02-29 12:30', '+1 day')"_s},
        {u"date"_s, u"date('2024-02-29', '+1 year')"_s},
        {u"time"_s, u"time('12:30:15', '+90 minutes')"_s},
        {u"datetime"_s, u"datetime('2024-02-29 23:59', '+1 minute')"_s},
        {u"printf"_s, u"printf('%08.3f', 3.14159)"_s},
        {u"typeof"_s, u"typeof(1.5)"_s},
    };
    // SQLite takes the shared keywords unchanged; DIV, XOR and MOD are MariaDB-only.
    language.keywords = commonKeywords();
    // Only these names may follow AS inside CAST on SQLite. Unlike MariaDB's list, this one has
    // text, real and numeric, and it has no char or double.
    language.castTypes = {
        {u"integer"_s, u"CAST('12' AS INTEGER)"_s},  {u"int"_s, u"CAST('12' AS INT)"_s},
        {u"real"_s, u"CAST('1.5' AS REAL)"_s},       {u"text"_s, u"CAST(1.5 AS TEXT)"_s},
        {u"numeric"_s, u"CAST('1.5' AS NUMERIC)"_s}, {u"decimal"_s, u"CAST('1.5' AS DECIMAL)"_s},
    };
    language.operators = commonOperators();
    // "==" also appears in longSymbols below, as every allowed operator of two or more characters
    // must.
    language.operators += {{u"=="_s, u"1 == 1"_s}};
    // "--" and "/*" open comments; "->" and "->>" are JSON operators.
    language.longSymbols = {u"->>"_s, u"->"_s, u"--"_s, u"/*"_s, u"||"_s, u"<="_s,
                            u">="_s,  u"=="_s, u"!="_s, u"<>"_s, u"<<"_s, u">>"_s};
    return language;
}

// MariaDB's language: a shorter set of extra functions, three infix keywords, its own cast types
// and four more operators.
FormulaLanguage mariaDbLanguage()
{
    FormulaLanguage language;
    language.functions = commonFunctions();
    // sinh, cosh, tanh and cbrt are written out before the formula reaches the server. No
    // function here makes a text longer than its arguments together, so text stays within the
    // formula's length: replace, repeat and the padding functions are left out.
    language.functions += {
        {u"truncate"_s, u"truncate(1.87, 1)"_s},
        {u"greatest"_s, u"greatest(1, 2, 3)"_s},
        {u"least"_s, u"least(1, 2, 3)"_s},
        {u"if"_s, u"if(1 > 0, 'a', 'b')"_s},
        {u"char_length"_s, u"char_length('長さ')"_s},
        {u"concat"_s, u"concat('a', 1, 'b')"_s},
    };
    language.keywords = commonKeywords();
    // These three are written between operands, as in 7 DIV 2, and not called with "(".
    language.keywords += {
        {u"div"_s, u"7 DIV 2"_s},
        {u"xor"_s, u"1 XOR 0"_s},
        {u"mod"_s, u"7 MOD 3"_s},
    };
    // The decimal example carries precision and scale, DECIMAL(5,2). Text casts go through char,
    // and reals go through double.
    language.castTypes = {
        {u"signed"_s, u"CAST('12' AS SIGNED)"_s},
        {u"unsigned"_s, u"CAST('12' AS UNSIGNED)"_s},
        {u"integer"_s, u"CAST('12' AS INTEGER)"_s},
        {u"int"_s, u"CAST('12' AS INT)"_s},
        {u"decimal"_s, u"CAST('1.25' AS DECIMAL(5,2))"_s},
        {u"double"_s, u"CAST('1.5' AS DOUBLE)"_s},
        {u"char"_s, u"CAST(1.5 AS CHAR)"_s},
    };
    language.operators = commonOperators();
    // "<=>" is the NULL-safe equality, "^" is bitwise XOR, "!" is logical NOT and "&&" is logical
    // AND. Of these, only "<=>" and "&&" need entries in longSymbols.
    language.operators += {
        {u"<=>"_s, u"NULL <=> NULL"_s},
        {u"^"_s, u"5 ^ 1"_s},
        {u"!"_s, u"!0"_s},
        {u"&&"_s, u"1 && 0"_s},
    };
    // "/*" opens a comment and ":=" assigns; "--" and "#" are handled apart (a comment only
    // before a blank).
    language.longSymbols = {u"<=>"_s, u"/*"_s, u":="_s, u"&&"_s, u"||"_s, u"<="_s,
                            u">="_s,  u"!="_s, u"<>"_s, u"<<"_s, u">>"_s};
    return language;
}

// Collects only the function words, so a keyword or operator never passes
// isAllowedFormulaFunction. The words are already in lower case, so the set matches a lowered
// name.
QSet<QString> functionNames(const FormulaLanguage &language)
{
    QSet<QString> names;
    for (const FormulaWord &function : language.functions)
        names.insert(function.word);
    return names;
}

} // namespace

// Each language is built once, on first call, and lives until the program ends, so the returned
// reference stays valid. Any dialect other than Sqlite gets MariaDB's list.
const FormulaLanguage &formulaLanguage(FormulaDialect dialect)
{
    static const FormulaLanguage sqlite = sqliteLanguage();
    static const FormulaLanguage mariaDb = mariaDbLanguage();
    return dialect == FormulaDialect::Sqlite ? sqlite : mariaDb;
}

// Function names only. Lowering the name makes "IIF" and "Iif" match "iif". For example, "Iif" is
// true on SQLite but false on MariaDB, whose list has "if" instead.
bool isAllowedFormulaFunction(const QString &name, FormulaDialect dialect)
{
    static const QSet<QString> sqlite = functionNames(formulaLanguage(FormulaDialect::Sqlite));
    static const QSet<QString> mariaDb = functionNames(formulaLanguage(FormulaDialect::MariaDb));
    return (dialect == FormulaDialect::Sqlite ? sqlite : mariaDb).contains(name.toLower());
}

} // namespace velmora
