// Command lines run on an entry screen with the cells of a demo sheet, a record store in memory
// and the recording screen of the tests. The input is the command line as UTF-8; its length
// scripts the answers to Yes/No questions, so that a seed is a plain command line.
//
// "if" conditions here are decided without the script engine: a condition that reads "true"
// after substitution takes the first branch, anything else the second. Script evaluation has
// its own time and memory bounds and is no part of what this target explores.

#include "core/commands/branchcut.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/commands/substitution.h"
#include "core/entry/entrydocument.h"
#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "core/records/sqlitedatabase.h"
#include "fuzz/fuzzcheck.h"
#include "support/fakescreen.h"
#include "support/gridcells.h"

using namespace velmora;

namespace {

void ifWithoutScript(CommandContext &context, const QString &cmd)
{
    const BranchCut cut = cutBranches(cmd, BranchKind::If);
    if (cut.condition.isEmpty())
        return;
    const QString condition =
        ReplaceDataByAddress(context.model, -1, cut.condition, 0, QStringLiteral("if"), QString())
            .remove(u'"');
    const bool isTrue = condition.compare(u"true", Qt::CaseInsensitive) == 0;
    context.runner.ExecCommand(isTrue ? cut.trueBranch : cut.falseBranch);
}

const CommandRegistry &registry()
{
    static const CommandRegistry commands = [] {
        CommandRegistry r = buildStandardCommands();
        r.add({QStringLiteral("if"), 1, true,
               [](CommandContext &c, const QStringList &a) { ifWithoutScript(c, a[0]); }});
        return r;
    }();
    return commands;
}

SqliteDatabase &database()
{
    static SqliteDatabase db(QStringLiteral(":memory:"));
    return db;
}

struct SheetCell {
    int row;
    int column;
    const char16_t *type;
    const char16_t *address;
    const char16_t *format;
    const char16_t *params;
};

// A slice of the demo inspection sheet: the record key, measurements, a check box, a list and its
// code, a date, a time and free text. The cells hold no on-load or on-close lines, so the
// fuzzed line is the only one that runs (apart from the branches it holds).
const SheetCell kCells[] = {
    {0, 0, u"C", u"@HINBAN", u"", u""},
    {0, 1, u"N", u"@LOT", u"", u""},
    {1, 0, u"N", u"@A1", u"\"N\",\"#,##0.00\",\"2\",\"R\"", u""},
    {1, 1, u"N", u"@B1", u"\"N\",\"0.00\",\"2\",\"R\"", u""},
    {1, 2, u"X", u"@X1", u"", u""},
    {1, 3, u"L", u"@J1", u"", u"合格,不合格"},
    {1, 4, u"G", u"@G1", u"", u""},
    {1, 5, u"A", u"@AVG1", u"", u""},
    {1, 6, u"E", u"@CODE1", u"", u""},
    {2, 0, u"D", u"@KENSABI", u"\"D\",\"yyyy/mm/dd\"", u""},
    {2, 1, u"T", u"@START", u"\"T\",\"hh:nn\"", u""},
    {2, 2, u"J", u"@KENSASHA", u"", u""},
};

void buildSheet(EntryModel &model)
{
    model.state().DocID = QStringLiteral("KS-1021");
    model.state().DocVer = QStringLiteral("3.2");
    model.state().ScrnID = QStringLiteral("S01");
    for (const SheetCell &cellDef : kCells) {
        TCellAttr &cell =
            test::putCell(model, cellDef.row, cellDef.column, QString::fromUtf16(cellDef.type),
                          QString::fromUtf16(cellDef.address));
        cell.Format = QString::fromUtf16(cellDef.format);
        cell.Params = QString::fromUtf16(cellDef.params);
    }
    model.grid().cell(1, 0).Data = QStringLiteral("12.5");
    model.grid().cell(0, 0).Data = QStringLiteral("BR701");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    database().exec(QStringLiteral("drop table if exists vmData"));
    Session session;
    test::FakeScreen screen;
    screen.answer = true; // questions beyond the scripted answers are answered Yes
    for (int bit = 0; bit < 8; ++bit)
        screen.answers.push_back((size >> bit) & 1);
    EntryDocument document(session, database(), screen, registry());
    buildSheet(document.model());
    document.records().createTable();
    CommandRunner &runner = document.runner();

    // The runner shows every error of the line on the screen; nothing may escape it.
    runner.ExecCommand(fuzz::utf8Text(data, size));
    return 0;
}
