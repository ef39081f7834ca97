#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

struct CommandContext;

// "checkdatarange": checks the value of the cell at `addrs` against its approval limits, then
// its warning limits. Outside the approval limits an employee from the server's list approves
// it (msg2, job text jobDesc); outside the warning limits the worker accepts it himself (msg1).
// The outcome goes into the cell's cmdID and the record (0, 3 accepted, 4 approved with the
// reason as parameter text); a cancelled or held value sets outOfRange so Enter does not move
// on. A limit or value that is not a number throws velmora::Error with the conversion message.
void checkDataRange(CommandContext &context, const QString &addrs, const QString &msg1,
                    const QString &msg2, const QString &jobDesc);

// The employee-list and approval script names of a range-checked cell's Params, whose first
// entry reads word:"list.php","approve.php"; empty names when the entry has another shape.
struct ApprovalScripts {
    QString list;
    QString approval;
};
ApprovalScripts approvalScripts(const QString &params);

// The employees of a list answer: records cut at TABs and blanks, each "code,name". A record
// without a name is skipped.
struct EmployeeList {
    QStringList codes;
    QStringList names;
};
EmployeeList employeeRecords(const QString &answer);

} // namespace velmora
