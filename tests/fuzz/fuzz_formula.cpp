// Formulas, differential: the input (UTF-8) is a formula as "calc" hands it to an engine. Whatever
// the local check accepts, the local engine evaluates within the time bound, without touching a
// file, and never refuses or misreads it for a reason the check should have seen first (a name,
// a table, a function the engine lacks or refuses, a token it does not know): the check and the
// engine share one list and must read the formula alike. The server's check and dialect
// rewrite run too; evaluating on the server needs a MariaDB and is tested in
// tests/core/commands/test_servercalc.cpp.

#include "core/commands/formulacheck.h"
#include "core/commands/localformulaengine.h"
#include "core/commands/serverformulaengine.h"
#include "core/common/error.h"
#include "fuzz/fuzzcheck.h"

#include <QDir>
#include <QElapsedTimer>

using namespace velmora;

namespace {

// The terminal's bound is 2 s (test_formulasafety and bench/formulabound hold the release build
// to it). This build runs under ASan and UBSan, which make one long SQLite step (a trim over a
// long set, which no clock check can cut) several times slower: it is held to the bound scaled
// by that slowdown, which still catches a formula that escapes the bound.
constexpr qint64 kInstrumentedSlowdown = 5;
constexpr qint64 kBoundMs = 2000 * kInstrumentedSlowdown;

// SQLite's words for a formula the check should have refused.
const char *const kMisreadings[] = {"no such column", "no such table", "no such function",
                                    "not authorized", "unrecognized token"};

bool accepted(const QString &formula, FormulaDialect dialect)
{
    try {
        checkFormula(formula, dialect);
        return true;
    } catch (const Error &) {
        return false;
    }
}

// What the process has open and what the working folder holds: a file the engine made or kept
// open would show in either.
qsizetype fileCount()
{
    static const QString folder = QDir::currentPath();
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    return QDir(QStringLiteral("/proc/self/fd")).entryList(all).size() +
           QDir(folder).entryList(all).size();
}

void evaluateLocally(const QString &formula)
{
    static LocalFormulaEngine engine;
    const qsizetype files = fileCount();
    QElapsedTimer clock;
    clock.start();
    try {
        engine.evaluate(formula);
    } catch (const Error &error) {
        for (const char *misreading : kMisreadings) {
            if (error.message().contains(QLatin1String(misreading)))
                fuzz::propertyBroken("the local engine misread a checked formula",
                                     formula + u'\n' + error.message());
        }
    }
    if (clock.elapsed() > kBoundMs)
        fuzz::propertyBroken("a checked formula ran past the bound", formula.left(400));
    if (fileCount() != files)
        fuzz::propertyBroken("a formula opened or made a file", formula);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString formula = fuzz::utf8Text(data, size);
    if (accepted(formula, FormulaDialect::Sqlite))
        evaluateLocally(formula);
    if (accepted(formula, FormulaDialect::MariaDb))
        accepted(serverDialect(formula), FormulaDialect::MariaDb);
    return 0;
}
