#pragma once

#include "core/commands/formulaengine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// An SQLite connection that evaluates one expression at a time and can reach nothing else: it
// holds no data (an in-memory database), an authorizer lets through only a SELECT and the
// allowed functions (no table or column, no ATTACH, PRAGMA, write or temporary object), a
// progress handler looks at the clock after every step of the virtual machine and stops an
// evaluation that runs past its time, and texts and blobs are kept small. A single function call
// cannot be stopped halfway, so the small text bound is what keeps the slowest call (a trim
// whose character set is as long as the bound allows) short: bench/formulabound measures the
// slowest forms. Results are SQLite's own: integer division stays integer and reals print as
// CAST(... AS TEXT) prints them; an infinite result is an error.
class FormulaSandbox
{
public:
    struct Limits {
        int timeMs = 1000;        // an evaluation running longer is stopped
        int maxValueBytes = 4000; // largest text or blob a function may make
        // Steps of the virtual machine between two looks at the clock: one, as a single step may
        // be a long call.
        int progressSteps = 1;
    };

    // Looks at a formula before its statement is prepared and throws velmora::Error to refuse
    // it; a refused formula is looked at again each time it comes.
    using Check = std::function<void(const QString &formula)>;

    explicit FormulaSandbox(Limits limits, Check check = {});
    FormulaSandbox() : FormulaSandbox(Limits{}) {}
    ~FormulaSandbox();
    FormulaSandbox(const FormulaSandbox &) = delete;
    FormulaSandbox &operator=(const FormulaSandbox &) = delete;

    // Runs "select (formula) as calc" and returns the field as SQLite's text (NULL reads as
    // empty). Throws velmora::Error with SQLite's message when it is refused, fails or is
    // stopped, and with a message of its own for an infinite result. The statement of a formula
    // that passed the check is kept and run again for the same text, without checking or
    // preparing it again: a "docalc" re-runs every formula of a screen, and most read the same
    // values as the time before.
    QString evaluate(const QString &formula);

    // Most statements kept; all are let go when one more would be needed.
    static constexpr qsizetype MaxKeptStatements = 1024;

private:
    sqlite3_stmt *statementFor(const QString &formula);
    void forget(const QString &formula);
    void forgetAll();

    static int authorize(void *self, int action, const char *, const char *, const char *,
                         const char *);
    static int progress(void *self);
    void addMissingMathFunctions();

    sqlite3 *m_db = nullptr;
    Limits m_limits;
    Check m_check;
    QElapsedTimer m_clock;
    QHash<QString, sqlite3_stmt *> m_statements; // by formula
};

// The local engine: the formula passes the expression check, then the sandbox evaluates it. The
// check depends on the text alone, so a kept statement needs no second one.
class LocalFormulaEngine : public FormulaEngine
{
public:
    LocalFormulaEngine();
    QString evaluate(const QString &formula) override;

private:
    FormulaSandbox m_sandbox;
};

} // namespace velmora
