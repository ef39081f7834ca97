/*
 * Evaluates formulas in an in-memory SQLite connection fenced in by size limits, an authorizer and
 * a progress handler, and keeps one prepared statement for each formula text. The constructor
 * opens and restricts the connection and registers C++ versions of the math functions the SQLite
 * build lacks. evaluate starts the clock and gets a statement from statementFor, which returns a
 * kept one or checks, prepares and keeps a new one. evaluate then steps it once and resets it for
 * the next call. A statement that fails or is interrupted while stepping is finalized and dropped.
 * LocalFormulaEngine plugs the SQLite expression check into the sandbox.
 */
#include "core/commands/localformulaengine.h"

#include "core/commands/formulacheck.h"
#include "core/common/error.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <utility>

namespace velmora {
namespace {

// These texts are thrown as velmora::Error. Their %1 takes SQLite's open error, the time limit in
// seconds, or the text of the infinite result.
const QString kCannotOpen = QStringLiteral("計算用のデータベースを開けません: %1");
const QString kTooSlow = QStringLiteral("計算が %1 秒を過ぎたため止めました。");
const QString kNotOneExpression = QStringLiteral("計算式が一つの式ではありません。");
const QString kNotFinite = QStringLiteral(
    "計算結果が数値の範囲を超えました（%1）。画面作成データの計算式を確認してください。");

using Unary = double (*)(double);
using Binary = double (*)(double, double);

// A math function SQLite may have been built without, in C++; a NaN result reads as NULL, as in
// SQLite's own math functions.
struct MathFunction {
    // The name under which the function is registered with SQLite.
    const char *name;
    // Either 1 or 2. It decides which of the two pointers below is set; the other stays null.
    int arguments;
    Unary unary;
    Binary binary;
};

// An entry is registered only when a probe shows that SQLite lacks it. One-argument "log" maps to
// log10 here, so log(100) gives 2, the same value as the example in the language list. "ln" is the
// natural logarithm, and atan2 takes y first.
const MathFunction kMathFunctions[] = {
    {"sqrt", 1, [](double x) { return std::sqrt(x); }, nullptr},
    {"cbrt", 1, [](double x) { return std::cbrt(x); }, nullptr},
    {"exp", 1, [](double x) { return std::exp(x); }, nullptr},
    {"ln", 1, [](double x) { return std::log(x); }, nullptr},
    {"log", 1, [](double x) { return std::log10(x); }, nullptr},
    {"log10", 1, [](double x) { return std::log10(x); }, nullptr},
    {"log2", 1, [](double x) { return std::log2(x); }, nullptr},
    {"sin", 1, [](double x) { return std::sin(x); }, nullptr},
    {"cos", 1, [](double x) { return std::cos(x); }, nullptr},
    {"tan", 1, [](double x) { return std::tan(x); }, nullptr},
    {"asin", 1, [](double x) { return std::asin(x); }, nullptr},
    {"acos", 1, [](double x) { return std::acos(x); }, nullptr},
    {"atan", 1, [](double x) { return std::atan(x); }, nullptr},
    {"sinh", 1, [](double x) { return std::sinh(x); }, nullptr},
    {"cosh", 1, [](double x) { return std::cosh(x); }, nullptr},
    {"tanh", 1, [](double x) { return std::tanh(x); }, nullptr},
    {"power", 2, nullptr, [](double x, double y) { return std::pow(x, y); }},
    {"pow", 2, nullptr, [](double x, double y) { return std::pow(x, y); }},
    {"atan2", 2, nullptr, [](double y, double x) { return std::atan2(y, x); }},
};

// The user data is this function's table entry. A NULL argument gives NULL before any conversion.
// SQLite calls the function only with the argument count it was registered with, so argc selects
// the pointer that entry set. For example, sqrt(-1) gives NaN, which turns into NULL.
void callMath(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *function = static_cast<const MathFunction *>(sqlite3_user_data(context));
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(context);
    }
    const double x = sqlite3_value_double(argv[0]);
    const double result =
        argc == 1 ? function->unary(x) : function->binary(x, sqlite3_value_double(argv[1]));
    if (std::isnan(result))
        return sqlite3_result_null(context);
    sqlite3_result_double(context, result);
}

// Prepares "select name(1)" or "select name(1,1)" without running it. An unknown function makes
// the prepare fail, so the result code alone says whether SQLite has the function. The statement
// is finalized either way, and finalizing NULL does nothing.
bool sqliteKnows(sqlite3 *db, const MathFunction &function)
{
    const QByteArray probe =
        QByteArray("select ") + function.name + (function.arguments == 1 ? "(1)" : "(1,1)");
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, probe.constData(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

FormulaSandbox::FormulaSandbox(Limits limits, Check check)
    : m_limits(limits), m_check(std::move(check))
{
    // Opens a private database that lives only in memory. On failure SQLite may still hand back a
    // handle, so the handle is closed before the throw. When there is no handle, the message comes
    // from the error code alone.
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? lastError(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        throw Error(kCannotOpen.arg(message));
    }
    // Caps every text or blob, including those a function builds, at maxValueBytes, which is 4000
    // by default.
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_limits.maxValueBytes);
    // Room for a formula of the largest length in UTF-8 and the select around it.
    sqlite3_limit(m_db, SQLITE_LIMIT_SQL_LENGTH, 3 * kMaxFormulaLength + 64);
    // With zero allowed, no other database can be attached to this connection.
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(m_db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Sorts and temporary results stay in memory: no file is ever opened.
    sqlite3_exec(m_db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    // Runs before the authorizer is set, so the probe statements are not denied.
    addMissingMathFunctions();
    sqlite3_set_authorizer(m_db, &FormulaSandbox::authorize, this);
    // The progress handler is called every progressSteps virtual-machine steps. A nonzero return
    // ends the step with SQLITE_INTERRUPT.
    sqlite3_progress_handler(m_db, m_limits.progressSteps, &FormulaSandbox::progress, this);
}

// Statements are finalized before the close, because SQLite does not close a connection that still
// has unfinalized statements.
FormulaSandbox::~FormulaSandbox()
{
    forgetAll();
    sqlite3_close(m_db);
}

// Debian's SQLite has the math functions but not cbrt; a build without them gets all of them.
void FormulaSandbox::addMissingMathFunctions()
{
    for (const MathFunction &function : kMathFunctions) {
        if (sqliteKnows(m_db, function))
            continue;
        // Registered as deterministic and innocuous. The user data points at the static table
        // entry (const_cast because the API takes void*), so no destructor is passed.
        sqlite3_create_function(m_db, function.name, function.arguments,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                const_cast<MathFunction *>(&function), &callMath, nullptr, nullptr);
    }
}

int FormulaSandbox::authorize(void *, int action, const char *, const char *function, const char *,
                              const char *)
{
    if (action == SQLITE_SELECT)
        return SQLITE_OK;
    if (action == SQLITE_FUNCTION && function &&
        isAllowedFormulaFunction(QString::fromUtf8(function), FormulaDialect::Sqlite))
        return SQLITE_OK;
    return SQLITE_DENY;
}

// Returns 1 once the clock passes timeMs, and evaluate turns the resulting SQLITE_INTERRUPT into
// the "too slow" message. With the default 1000 ms, that message shows 1 second.
int FormulaSandbox::progress(void *self)
{
    const auto *sandbox = static_cast<FormulaSandbox *>(self);
    return sandbox->m_clock.elapsed() > sandbox->m_limits.timeMs ? 1 : 0;
}

QString FormulaSandbox::evaluate(const QString &formula)
{
    // The clock restarts on every call, so each evaluation gets the full time limit.
    m_clock.start();
    sqlite3_stmt *statement = statementFor(formula);
    const int rc = sqlite3_step(statement);
    // "select (expr)" yields one row, so SQLITE_ROW is the only success. An interrupt or an error
    // drops the statement.
    if (rc != SQLITE_ROW) {
        const QString message =
            rc == SQLITE_INTERRUPT ? kTooSlow.arg(m_limits.timeMs / 1000.0) : lastError(m_db);
        forget(formula); // stopped or failed half-way: not run again as it is
        throw Error(message);
    }
    // The text is copied into a QString before the reset, because the reset releases the column's
    // memory.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    const QString result = text ? QString::fromUtf8(text) : QString();
    const bool infinite = sqlite3_column_type(statement, 0) == SQLITE_FLOAT &&
                          !std::isfinite(sqlite3_column_double(statement, 0));
    // The reset comes before the throw, so an infinite result keeps its statement in the cache,
    // and the same formula fails the same way next time.
    sqlite3_reset(statement);
    if (infinite)
        throw Error(kNotFinite.arg(result));
    return result;
}

// The kept statement of that formula, or one checked and prepared now (passing the authorizer)
// and kept.
sqlite3_stmt *FormulaSandbox::statementFor(const QString &formula)
{
    // A hit needs the exact same text, and it skips both the check and the prepare.
    if (const auto kept = m_statements.constFind(formula); kept != m_statements.cend())
        return *kept;
    // Runs only on a cache miss. A throw here refuses the formula before SQLite sees it.
    if (m_check)
        m_check(formula);
    const QByteArray sql = QStringLiteral("select (%1) as calc").arg(formula).toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // On failure the statement may be null; finalizing null does nothing.
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &raw, &tail) != SQLITE_OK) {
        sqlite3_finalize(raw);
        throw Error(lastError(m_db));
    }
    // Owned here so that the throw on the next line still finalizes the statement.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, &sqlite3_finalize);
    // A null statement means the text held no statement at all. A non-blank tail means text
    // followed the first statement. For example, the formula "1); select (2" gives "select (1);
    // select (2) as calc", whose tail " select (2) as calc" is refused.
    if (!statement || !QByteArray(tail).trimmed().isEmpty())
        throw Error(kNotOneExpression);
    // A full cache is emptied entirely, not by one entry. With a limit of 1024, the 1025th new
    // formula finalizes all 1024 kept statements.
    if (m_statements.size() >= MaxKeptStatements)
        forgetAll();
    // The hash now owns the statement; release stops the unique_ptr from finalizing it.
    m_statements.insert(formula, statement.get());
    return statement.release();
}

void FormulaSandbox::forget(const QString &formula)
{
    // take returns null for a formula that is not kept, and finalizing null does nothing.
    sqlite3_finalize(m_statements.take(formula));
}

void FormulaSandbox::forgetAll()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
}

// Uses the default Limits (1000 ms, 4000 bytes, a clock check every step) and the SQLite
// expression check.
LocalFormulaEngine::LocalFormulaEngine()
    : m_sandbox({}, [](const QString &formula) { checkFormula(formula, FormulaDialect::Sqlite); })
{}

QString LocalFormulaEngine::evaluate(const QString &formula)
{
    return m_sandbox.evaluate(formula);
}

} // namespace velmora
