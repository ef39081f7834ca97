// "docalc" re-running 1,000 "calc" lines (finding the lines, cutting them, substituting, checking
// the expression and evaluating it in the sandbox, storing the result) against evaluating the
// same 1,000 substituted expressions directly with prepared SQLite statements on an in-memory
// connection, side by side in one run. No record key is set, so no value reaches the disk: the
// durable write of a stored value is measured by bench_recordstore. A third line evaluates the
// substituted expressions through the local engine alone (expression check and sandbox), which
// separates the engine's cost from the cost of finding cells by address in the grid. Docalc keeps
// the statement of each formula it has run, so a last line sets it against the same statements
// kept prepared and only stepped: what the whole command costs beyond SQLite's evaluation. The
// headline ratio is the first, against evaluating each expression afresh.
#include "core/commands/commandrunner.h"
#include "core/commands/localformulaengine.h"
#include "core/commands/substitution.h"
#include "core/entry/entrydocument.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/gridcells.h"
#include "support/rounds.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

constexpr int kRows = 500; // two calculations a row: 1,000 lines

QString formulaOf(int row, int column)
{
    return column == 0 ? QStringLiteral("([@A%1]+[@B%1])/2").arg(row)
                       : QStringLiteral("round(sqrt([@A%1]*[@B%1]),3)").arg(row);
}

// Two calculation cells (formula IDs F0 and F1) and two measurements a row.
void buildSheet(EntryModel &model)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString address = QStringLiteral("@R%1_%2").arg(row).arg(column);
            test::putCell(model, row, column, QStringLiteral("N"), address).onClick =
                QStringLiteral("calc(\"%1\",\"%2\",\"F%3\")")
                    .arg(address, formulaOf(row, column))
                    .arg(column);
        }
        test::putCell(model, row, 2, QStringLiteral("N"), QStringLiteral("@A%1").arg(row),
                      QString::number(10 + row % 7));
        test::putCell(model, row, 3, QStringLiteral("N"), QStringLiteral("@B%1").arg(row),
                      QString::number(20.5 + row % 3));
    }
}

int sink = 0; // keeps the direct results alive

void evaluateDirectly(sqlite3 *db, const QList<QByteArray> &statements)
{
    for (const QByteArray &sql : statements) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            sink += sqlite3_column_bytes(statement, 0);
        sqlite3_finalize(statement);
    }
}

// The same statements prepared once, each stepped and reset per run.
class KeptStatements
{
public:
    KeptStatements(sqlite3 *db, const QList<QByteArray> &statements)
    {
        for (const QByteArray &sql : statements) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
            m_statements.push_back(statement);
        }
    }
    ~KeptStatements()
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
    }
    KeptStatements(const KeptStatements &) = delete;
    KeptStatements &operator=(const KeptStatements &) = delete;

    void step()
    {
        for (sqlite3_stmt *statement : m_statements) {
            if (sqlite3_step(statement) == SQLITE_ROW)
                sink += sqlite3_column_bytes(statement, 0);
            sqlite3_reset(statement);
        }
    }

private:
    std::vector<sqlite3_stmt *> m_statements;
};

void evaluateByEngine(LocalFormulaEngine &engine, const QStringList &formulas)
{
    for (const QString &formula : formulas)
        sink += int(engine.evaluate(formula).size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SqliteDatabase db(dir.filePath(QStringLiteral("vm.db")));
    Session session;
    test::FakeScreen screen;
    EntryDocument document(session, db, screen);
    EntryModel &model = document.model();
    document.records().createTable();
    CommandRunner &runner = document.runner();
    buildSheet(model);

    QList<QByteArray> statements;
    QStringList formulas;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString formula = ReplaceDataByAddress(model, -1, formulaOf(row, column), 0,
                                                         QStringLiteral("calc"), QString());
            formulas << formula;
            statements << QStringLiteral("select CAST(%1 AS TEXT) as calc").arg(formula).toUtf8();
        }
    }
    sqlite3 *direct = nullptr;
    sqlite3_open(":memory:", &direct);

    const QString line = QStringLiteral("docalc(\"onEnter.F0,onEnter.F1\")");
    const bench::Rounds docalc = bench::interleaveTimes(
        [&] { runner.ExecCommand(line); }, [&] { evaluateDirectly(direct, statements); });
    LocalFormulaEngine engine;
    const bench::Rounds byEngine = bench::interleaveTimes(
        [&] { evaluateByEngine(engine, formulas); }, [&] { evaluateDirectly(direct, statements); });
    bench::Rounds againstKept;
    {
        KeptStatements kept(direct, statements);
        againstKept =
            bench::interleaveTimes([&] { runner.ExecCommand(line); }, [&] { kept.step(); });
    }
    sqlite3_close(direct);

    if (!screen.messages.isEmpty() || model.grid().at(0, 0).Data != QStringLiteral("15.25")) {
        std::fprintf(stderr, "the calculations did not run as expected: %s\n",
                     qPrintable(screen.messages.value(0, model.grid().at(0, 0).Data)));
        return 1;
    }
    std::printf("%d calc lines\n", kRows * 2);
    bench::printComparison("docalc", "same expressions, prepared directly", "ms", docalc);
    bench::printComparison("same expressions, local engine", "same expressions, prepared directly",
                           "ms", byEngine);
    bench::printComparison("docalc", "same statements, kept prepared", "ms", againstKept);
    bench::printRatioLine(docalc.medianRatio());
    return 0;
}
