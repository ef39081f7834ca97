/*
 * Checks a cell's number against two pairs of limits and settles an out-of-range value with the
 * worker or an approving employee. testLimits reads the four limits and the value through limitOf
 * and numberOf. checkDataRange weighs the approval pair before the warning pair and hands a
 * violation to approvalFlow or warningFlow. approvalFlow fetches the employee list from the server
 * and checks each password through authenticate. Settled outcomes go through record, and unsettled
 * ones set the model's outOfRange flag, which checkDataRange clears first.
 */
#include "core/commands/rangecommands.h"

#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/exchangecommands.h"
#include "core/common/delimitedlist.h"
#include "core/common/error.h"
#include "core/exchange/serverlink.h"
#include "core/format/decimal.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"

#include <QStringView>

namespace velmora {
namespace {

const QString kWrongCellType =
    QStringLiteral("checkDataRangeコマンドは、次のセルタイプ(N,K,T,D,A,M)で設定可能です。");
const QString kEmployeeNameField = QStringLiteral("%empNM:");

// Empty text counts as 0, so a blank limit compares against zero; any other text must pass
// Decimal::parse before it becomes a double.
double numberOf(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value)
        throw Error(QStringLiteral("'%1' は浮動小数点数ではありません").arg(text));
    return value->toString().toDouble();
}

// A limit as written, or the value of the cell it addresses.
double limitOf(EntryModel &model, const QString &limit)
{
    // When the addressed cell is empty, the limit becomes 0 through numberOf.
    return numberOf(limit.startsWith(u'@') ? model.GetDataByAddress(-1, limit) : limit);
}

// Whether "limit operator value" holds; an empty operator switches the limit off, and an
// operator the terminal does not know can never hold.
bool holds(double limit, const QString &op, double value)
{
    // The limit stands on the left: a lower limit 10 with "<=" and value 8 gives 10 <= 8, which is
    // false, so that side is violated.
    if (op.isEmpty())
        return true;
    if (op == u">")
        return limit > value;
    if (op == u">=")
        return limit >= value;
    if (op == u"<")
        return limit < value;
    if (op == u"<=")
        return limit <= value;
    return false;
}

struct Limits {
    bool approvalViolated = false;
    bool warningViolated = false;
};

Limits testLimits(EntryModel &model, const TCellAttr &cell)
{
    // Every limit is read, and the value after them, so a broken one is reported even when its
    // operator switches it off.
    const double lower1 = limitOf(model, cell.Data1Lower);
    const double upper1 = limitOf(model, cell.Data1Upper);
    const double lower2 = limitOf(model, cell.Data2Lower);
    const double upper2 = limitOf(model, cell.Data2Upper);
    const double value = numberOf(cell.Data);
    Limits limits;
    // Pair 2 is the approval pair and pair 1 the warning pair; either side failing violates its
    // pair, and both pairs can be violated at once.
    limits.approvalViolated =
        !holds(lower2, cell.Data2LowerCheck, value) || !holds(upper2, cell.Data2UpperCheck, value);
    limits.warningViolated =
        !holds(lower1, cell.Data1LowerCheck, value) || !holds(upper1, cell.Data1UpperCheck, value);
    return limits;
}

// The cell's entry kind and the record always get the same outcome; an approver is passed only
// after an approval.
void record(CommandContext &context, int row, int column, int outcome, const QString &reason,
            const Approver &approver = {})
{
    context.values.setEntryKind({row, column}, outcome);
    context.records.write(row, column, outcome, reason, approver);
}

void warningFlow(CommandContext &context, int row, int column, const QString &msg1)
{
    // Only Accepted writes a record; Cancelled flags the value; Closed leaves kind, record and
    // flag as checkDataRange left them.
    switch (context.port.dialogs().askAcceptance(msg1)) {
    case Acceptance::Accepted:
        record(context, row, column, ENTRY_OUT_OF_RANGE_ACCEPTED, QString());
        break;
    case Acceptance::Cancelled:
        context.model.state().outOfRange = true;
        break;
    case Acceptance::Closed:
        break;
    }
}

// One single-mode read; the first line of the answer.
QString readSingle(const ServerLink &link, const QString &key, const QString &script,
                   const QString &data)
{
    return da_execPHP(link, QStringLiteral("read"), key, script, data, false).payload();
}

// Asks the approval script whether the employee may approve the job with that password. The
// key holding the password is overwritten once sent.
bool authenticate(CommandContext &context, const QString &script, const QString &jobDesc,
                  const QString &code, const QString &password)
{
    // Any non-empty employee name in the answer counts as approval. The link ignores the server
    // mode, unlike the list read in approvalFlow.
    QString key = code + u',' + password + u',' + jobDesc;
    const ServerLink link = screenServerLink(context).ignoringServerMode();
    bool approved = false;
    try {
        approved = !readSingle(link, key, script, kEmployeeNameField).isEmpty();
    } catch (...) {
        key.fill(u' ');
        throw;
    }
    key.fill(u' ');
    return approved;
}

void approvalFlow(CommandContext &context, int row, int column, const QString &msg2,
                  const QString &jobDesc)
{
    EntryFormState &state = context.model.state();
    const ApprovalScripts scripts = approvalScripts(context.model.grid().at(row, column).Params);
    // An empty list answer, or one without a usable record, ends the flow with nothing recorded
    // and outOfRange still clear.
    const QString answer = readSingle(screenServerLink(context), jobDesc, scripts.list, QString());
    if (answer.isEmpty())
        return;
    const EmployeeList employees = employeeRecords(answer);
    if (employees.codes.isEmpty())
        return;
    // The callback holds context, scripts and jobDesc by reference, so it is valid only while
    // runApproval below runs.
    ApprovalRequest request{
        msg2, employees.codes, employees.names,
        [&context, &scripts, &jobDesc](const QString &code, const QString &password) {
            return authenticate(context, scripts.approval, jobDesc, code, password);
        }};
    const ApprovalAnswer result = context.port.dialogs().runApproval(request);

    switch (result.result) {
    case APPROVAL_APPROVED:
        record(context, row, column, ENTRY_OUT_OF_RANGE_APPROVED, result.reason,
               Approver{result.approverCode, result.approverName});
        break;
    // On hold also locks the screen; any other result only flags the value.
    case APPROVAL_ON_HOLD:
        state.outOfRange = true;
        context.port.lockScreen();
        break;
    default: // cancelled, or the dialog closed another way
        state.outOfRange = true;
        break;
    }
}

} // namespace

// Example: for x:"a","b" the colon is at 1 and the separator at 4, so the list name is mid(3, 1),
// giving "a"; the approval name starts at 7 and ends before the closing quote at 8, giving "b".
// The colon + 2 test keeps the list length from going negative.
ApprovalScripts approvalScripts(const QString &params)
{
    const QString separator = QStringLiteral("\",\"");
    const qsizetype colon = params.indexOf(u':');
    const qsizetype comma = params.indexOf(separator);
    if (colon < 0 || comma < 0 || comma < colon + 2)
        return {};
    const qsizetype approvalStart = comma + separator.size();
    const qsizetype semicolon = params.indexOf(u';');
    // The approval name ends before the quote that closes the entry.
    const qsizetype entryEnd = semicolon >= 0 ? semicolon : params.size();
    const qsizetype approvalEnd = std::max(approvalStart, entryEnd - 1);
    return {params.mid(colon + 2, comma - colon - 2),
            params.mid(approvalStart, approvalEnd - approvalStart)};
}

EmployeeList employeeRecords(const QString &answer)
{
    QString line = answer;
    // TABs become "~" so both separate records: "A1,first\tB2,second\tC3" gives codes A1, B2 and
    // names first, second, while C3 is skipped.
    line.replace(u'\t', u'~');
    EmployeeList employees;
    for (const QString &employee : splitDelimited(line, u'~')) {
        const QStringList fields = splitDelimited(employee, u',');
        // A record without a name cannot be offered: it is left out instead of ending the run.
        if (fields.size() < 2)
            continue;
        employees.codes << fields[0];
        employees.names << fields[1];
    }
    return employees;
}

void checkDataRange(CommandContext &context, const QString &addrs, const QString &msg1,
                    const QString &msg2, const QString &jobDesc)
{
    EntryModel &model = context.model;
    // Cleared first so a flag left by an earlier check does not survive one that passes.
    model.state().outOfRange = false;
    if (!model.GetCellInfo(addrs, kNoTag)) {
        context.port.dialogs().showMessage(kWrongCellType);
        return;
    }
    const int row = model.session().CellInfo.Row;
    const int column = model.session().CellInfo.Column;
    const TCellAttr &cell = model.grid().at(row, column);
    // An empty or not-applicable value only resets the kind to ordinary: no record is written and
    // the cell type is not checked.
    if (cell.Data.isEmpty() || cell.Data == kNotApplicable) {
        context.values.setEntryKind({row, column}, ENTRY_ORDINARY);
        return;
    }
    if (!isRangeCheckable(cell.Kind)) {
        context.port.dialogs().showMessage(kWrongCellType);
        return;
    }
    const Limits limits = testLimits(model, cell);
    if (limits.approvalViolated)
        approvalFlow(context, row, column, msg2, jobDesc);
    else if (limits.warningViolated)
        warningFlow(context, row, column, msg1);
    else
        record(context, row, column, ENTRY_ORDINARY, QString());
}

void registerRangeCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("checkdatarange"), [](CommandContext &c, const QStringList &a) {
        checkDataRange(c, a[0], a[1], a[2], a[3]);
    });
}

} // namespace velmora
