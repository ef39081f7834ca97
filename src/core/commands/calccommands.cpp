#include "core/commands/calccommands.h"

#include "core/commands/celllookup.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandparser.h"
#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/commands/formulaengine.h"
#include "core/commands/formulatext.h"
#include "core/commands/referencecommands.h"
#include "core/commands/substitution.h"
#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

const QString kCalcErrorTitle = QStringLiteral("計算エラー");
const QString kCalcFailed = QStringLiteral("計算に失敗しました。再度実行して下さい。");
const QString kFormulaWrong =
    QStringLiteral("計算式に誤りがあります。画面作成データの計算式を確認してください。\n\n");
const QString kDividedByZero =
    QStringLiteral("ゼロで除算しました。画面作成データの計算式を確認してください。\n\n");
const QString kNoTarget =
    QStringLiteral("計算結果を保管する値が、@文字で始まるアドレスか%で始まる変数ではありません。");
const QString kNoAverage = QStringLiteral(
    "入力値が無いため、式を生成できません。\n\n平均値を求める値を入力してください。");
const QString kServerModeWithoutServer =
    QStringLiteral("サーバーモードですが、サーバーの計算が用意されていません。");

FormulaEngine &engineOf(CommandContext &context)
{
    if (!context.model.state().httpUse)
        return context.localFormulas;
    if (!context.serverFormulas)
        throw Error(kServerModeWithoutServer);
    return *context.serverFormulas;
}

// The formula's value; an engine error is shown in the calculation error box and gives an
// empty result, so the line goes on.
QString evaluateFormula(CommandContext &context, const QString &substituted)
{
    QString formula = substituted;
    QString result;
    try {
        FormulaEngine &engine = engineOf(context);
        formula = engine.dialect(formula);
        result = engine.evaluate(formula);
    } catch (const Error &error) {
        context.port.dialogs().showInformation(kCalcErrorTitle, error.message() + kCalcFailed);
        return QString();
    }
    if (result == u"err") {
        context.port.dialogs().showMessage(kFormulaWrong + formula);
        return QString();
    }
    if (result == u"divZero") {
        context.port.dialogs().showMessage(kDividedByZero + formula);
        return QString();
    }
    return result;
}

// Stores a result by the target's first character; formatNumber formats a cell's text as a
// number by its format, otherwise the text is stored as it is.
void storeResult(CommandContext &context, const QString &addrs, const QString &result,
                 bool formatNumber)
{
    if (addrs.startsWith(u'%')) {
        putExtra(context, addrs, result);
        return;
    }
    if (!addrs.startsWith(u'@')) {
        context.port.dialogs().showMessage(kNoTarget);
        return;
    }
    const auto place = findCellByAddress(context.model, addrs);
    if (!place)
        return;
    const TCellAttr &cell = context.model.grid().at(place->row, place->column);
    const QString formatted =
        formatNumber ? ChangeDataFormat(QStringLiteral("N"), result, cell.Format) : result;
    context.values.setValue(*place, result, formatted);
    context.records.write(place->row, place->column, ENTRY_ORDINARY, QString());
}

bool isGroupMember(const TCellAttr &cell, const QString &grp)
{
    static const QString summable = QStringLiteral("NTA");
    return !grp.isEmpty() && cell.CellType.size() == 1 && summable.contains(cell.CellType) &&
           cell.CheckBoxGroupID.contains(grp);
}

QStringList groupReferences(const EntryModel &model, const QString &grp, bool valuesOnly)
{
    QStringList references;
    const CellGrid &grid = model.grid();
    for (const CellPlace place : grid.index().grouped()) {
        const TCellAttr &cell = grid.at(place.row, place.column);
        if (!isGroupMember(cell, grp))
            continue;
        if (valuesOnly && (cell.Data.isEmpty() || cell.Data == kNotApplicable))
            continue;
        references << u'[' + cell.Address + u']';
    }
    return references;
}

using EventLine = QString TCellAttr::*;

// The line of a cell that an event name selects; null for an unknown event.
EventLine eventLineOf(const QString &event)
{
    if (event == u"onEnter")
        return &TCellAttr::onClick;
    if (event == u"onLoad")
        return &TCellAttr::onLoad;
    if (event == u"onClose")
        return &TCellAttr::onClose;
    return nullptr;
}

// The formula ID that a line's first command carries; none when the line does not start with a
// calculation command. Only the first command's own arguments are read, so a line that goes on
// with further commands still carries its ID.
std::optional<QString> leadingFormulaId(CommandRunner &runner, const QString &line)
{
    const QList<TCmd> commands = runner.parsed(line);
    if (commands.isEmpty())
        return std::nullopt;
    const TCmd &first = commands.first();
    int idArgument = 0;
    if (first.Name == u"calc" || first.Name == u"sum" || first.Name == u"str")
        idArgument = 2;
    else if (first.Name == u"average")
        idArgument = 3;
    else
        return std::nullopt;
    QString id = cutArguments(first.Param).value(idArgument);
    return id.remove(u'"');
}

bool isCalculationCommand(const QString &name)
{
    static const QStringList names = {u"calc"_s,    u"Calc"_s,    u"sum"_s, u"Sum"_s,
                                      u"average"_s, u"Average"_s, u"str"_s, u"Str"_s};
    return names.contains(name);
}

// Re-runs the calculation commands of the cell's line into CmdTemp; the other commands of the
// line are not run.
void rerunCalculations(CommandContext &context, const QString &line)
{
    CommandRunner &runner = context.runner;
    const int count = runner.getCommandTemp(line);
    for (int i = 0; i < count; ++i) {
        const TCmd command = runner.CmdTemp[static_cast<size_t>(i)];
        if (isCalculationCommand(command.Name))
            runner.dispatch(command);
    }
}

// The first cell of each row whose line for the event starts with a calculation of that ID.
std::vector<CellPlace> findCalcCells(CommandContext &context, const QString &event,
                                     const QString &formulaId)
{
    std::vector<CellPlace> cells;
    const EventLine eventLine = eventLineOf(event);
    if (!eventLine)
        return cells;
    const CellGrid &grid = context.model.grid();
    const int rows = grid.scanRowCount();
    for (int row = 0; row < rows; ++row) {
        const int columns = grid.scanColumnCount(row);
        for (int column = 0; column < columns; ++column) {
            const QString &line = grid.at(row, column).*eventLine;
            if (!line.isEmpty() && leadingFormulaId(context.runner, line) == formulaId) {
                cells.push_back({row, column});
                break; // one cell per row
            }
        }
    }
    return cells;
}

// The cells are found once for the screen's definitions: a docalc over a thousand lines then
// costs the lines it runs, not a parse of every line of the screen.
std::vector<CellPlace> calcCells(CommandContext &context, const QString &event,
                                 const QString &formulaId)
{
    const quint64 version = context.model.grid().definitionVersion();
    const QString key = event + u'\n' + formulaId;
    auto &known = context.runner.calcCells();
    if (const auto found = known.constFind(key);
        found != known.cend() && found->definitionVersion == version)
        return found->cells;
    std::vector<CellPlace> cells = findCalcCells(context, event, formulaId);
    known.insert(key, {version, cells});
    return cells;
}

void doCalcEntry(CommandContext &context, const QString &event, const QString &formulaId)
{
    const EventLine eventLine = eventLineOf(event);
    const CellGrid &grid = context.model.grid();
    for (const CellPlace place : calcCells(context, event, formulaId)) {
        // Copied: the commands it runs change the grid.
        const QString line = grid.at(place.row, place.column).*eventLine;
        rerunCalculations(context, line);
    }
}

} // namespace

void calc(CommandContext &context, const QString &addrs, const QString &fomula)
{
    const QString formula = context.runner.formulaTemplates().of(fomula).fill(context.model);
    storeResult(context, addrs, evaluateFormula(context, formula), true);
}

QString getSumElements(const EntryModel &model, const QString &grp)
{
    return groupReferences(model, grp, false).join(u'+');
}

// The count is written as a decimal (".0"): whole values would otherwise divide as integers on
// the local engine, and the average of 3 and 4 would read 3 there but 3.5 on the server.
QString getAverageElements(const EntryModel &model, const QString &grp)
{
    const QStringList references = groupReferences(model, grp, true);
    if (references.isEmpty())
        return QString();
    return u'(' + references.join(u'+') + QStringLiteral(")/") +
           QString::number(references.size()) + QStringLiteral(".0");
}

void sum(CommandContext &context, const QString &addrs, const QString &grpId)
{
    calc(context, addrs, getSumElements(context.model, grpId));
}

void average(CommandContext &context, const QString &addrs, const QString &grpID)
{
    const QString formula = getAverageElements(context.model, grpID);
    if (formula.isEmpty()) {
        context.port.dialogs().showMessage(kNoAverage);
        return;
    }
    calc(context, addrs, formula);
}

void str(CommandContext &context, const QString &addrs, const QString &param, const QString &opt)
{
    const bool keepEmpty = opt == u"I" || opt == u"i";
    const QString mode = keepEmpty ? QString() : QStringLiteral("str");
    const QString result = ReplaceDataByAddress(context.model, -1, param, 0, mode, QString());
    storeResult(context, addrs, result, false);
}

void doCalc(CommandContext &context, const QString &f)
{
    initCommandTable(context.runner.CmdTemp);
    // Only commas and blanks separate entries: an ideographic space or a TAB is part of a
    // formula ID.
    static const QRegularExpression separators(QStringLiteral("[, ]+"));
    for (const QString &entry : f.split(separators, Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u'.');
        doCalcEntry(context, parts.value(0), parts.value(1));
    }
}

void registerCalcCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("calc"),
                 [](CommandContext &c, const QStringList &a) { calc(c, a[0], a[1]); });
    registry.add(QStringLiteral("sum"),
                 [](CommandContext &c, const QStringList &a) { sum(c, a[0], a[1]); });
    registry.add(QStringLiteral("average"),
                 [](CommandContext &c, const QStringList &a) { average(c, a[0], a[1]); });
    registry.add(QStringLiteral("str"),
                 [](CommandContext &c, const QStringList &a) { str(c, a[0], a[1], a[3]); });
    registry.add(QStringLiteral("docalc"),
                 [](CommandContext &c, const QStringList &a) { doCalc(c, a[0]); });
}

} // namespace velmora
