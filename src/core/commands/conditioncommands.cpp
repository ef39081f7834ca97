/*
 * Implements the "if", "ifstr" and "comp" commands and registers them under those names. "if" and
 * "ifstr" first cut their command text into a condition, an option and two branches with
 * cutBranches. They then hand the chosen branch to context.runner.ExecCommand. "if" decides by
 * evaluating the script that conditionScript builds, through context.conditions. "ifstr" decides
 * by comparing the listed values as text. "comp" compares values as numbers and can only show a
 * message through context.port; it runs no branch.
 */
#include "core/commands/conditioncommands.h"

#include "core/commands/branchcut.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/commands/conditionscript.h"
#include "core/commands/scriptcondition.h"
#include "core/commands/substitution.h"
#include "core/common/delimitedlist.h"
#include "core/screen/screenport.h"

namespace velmora {
namespace {

const QString kWrongComparison =
    QStringLiteral("比較データに誤りがあります。\n\nコマンドの内容を確認してください。");
const QString kComparisonIncomplete = QStringLiteral("比較データが入力されていません。");
const QString kMustMatch = QStringLiteral("入力値は、合致する必要があります。");
const QString kMustNotMatch = QStringLiteral("入力値は、合致してはいけません。");

// Every double quote is removed before the split, so splitDelimited sees bare item text.
QStringList unquotedItems(QString text)
{
    text.remove(u'"');
    return splitDelimited(text);
}

// Incomplete means a value was empty without option "I"; the caller then shows a message and runs
// neither branch.
enum class Decision { True, False, Incomplete };

// Without "O" the decision starts true and turns false at any value that differs from the first;
// with "O" it starts false and turns true at any later value equal to the first. For values
// "x","y","x" the default gives False and "O" gives True.
Decision compareAsText(CommandContext &context, const QStringList &items, const QString &option)
{
    const bool anyEqual = option == u"O";
    bool decision = !anyEqual;
    QString first;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString value = listItemValue(context.model, items[i]);
        // This check runs before the comparison, so an empty later value ends the walk even after
        // a difference has been found.
        if (value.isEmpty() && option != u"I")
            return Decision::Incomplete;
        if (i == 0)
            first = value;
        else if (anyEqual && value == first)
            decision = true;
        else if (!anyEqual && value != first)
            decision = false;
    }
    return decision ? Decision::True : Decision::False;
}

// Text that does not parse as a double, an empty value included, counts as 0, so "comp" treats an
// empty value and "0" as matching.
double numberOrZero(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// Whether the condition's result reads "true" in any letter case. A script with nothing to
// evaluate (an empty condition, or one empty value) gives no result, which reads false.
bool readsTrue(CommandContext &context, const QString &script)
{
    if (script.trimmed().isEmpty())
        return false;
    return context.conditions.evaluate(script).compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

void ifExec(CommandContext &context, const QString &cmd)
{
    const BranchCut cut = cutBranches(cmd, BranchKind::If);
    if (cut.condition.isEmpty())
        return;
    // An empty condition returned above, so neither branch runs without a condition.
    const bool isTrue = readsTrue(context, conditionScript(context.model, cut.condition));
    context.runner.ExecCommand(isTrue ? cut.trueBranch : cut.falseBranch);
}

void ifStrExec(CommandContext &context, const QString &cmd)
{
    const BranchCut cut = cutBranches(cmd, BranchKind::IfStr);
    if (cut.condition.isEmpty())
        return;
    const QStringList items = unquotedItems(cut.condition);
    // A single item has nothing to compare with and is refused before any value is read.
    if (items.size() == 1) {
        context.port.dialogs().showMessage(kWrongComparison);
        return;
    }
    switch (compareAsText(context, items, cut.option)) {
    case Decision::Incomplete:
        context.port.dialogs().showMessage(kComparisonIncomplete);
        return;
    case Decision::True:
        context.runner.ExecCommand(cut.trueBranch);
        return;
    case Decision::False:
        context.runner.ExecCommand(cut.falseBranch);
        return;
    }
}

void compExec(CommandContext &context, const QString &condition, const QString &addrs,
              const QString &params)
{
    // Addresses and parameters form one list, so the first item of addrs is the value every other
    // one is compared with. Values "1", "1.0" and "x" become 1, 1 and 0, which is a mismatch.
    const QStringList items = unquotedItems(addrs + u',' + params);
    bool mismatch = false;
    double first = 0.0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const double value = numberOrZero(listItemValue(context.model, items[i]));
        if (i == 0)
            first = value;
        else if (value != first)
            mismatch = true;
    }
    // Any condition word other than "match" or "unmatch" shows nothing.
    if (condition == u"match" && mismatch)
        context.port.dialogs().showMessage(kMustMatch);
    else if (condition == u"unmatch" && !mismatch)
        context.port.dialogs().showMessage(kMustNotMatch);
}

// Each lambda indexes the argument list directly: "if" and "ifstr" read one argument, "comp" reads
// three.
void registerConditionCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("if"),
                 [](CommandContext &c, const QStringList &a) { ifExec(c, a[0]); });
    registry.add(QStringLiteral("ifstr"),
                 [](CommandContext &c, const QStringList &a) { ifStrExec(c, a[0]); });
    registry.add(QStringLiteral("comp"),
                 [](CommandContext &c, const QStringList &a) { compExec(c, a[0], a[1], a[2]); });
}

} // namespace velmora
