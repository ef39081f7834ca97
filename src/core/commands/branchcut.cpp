#include "core/commands/branchcut.h"

namespace velmora {
namespace {

const QString kQuoteCommaQuote = QStringLiteral("\",\"");
const QString kNestedEnd = QStringLiteral(")\")\",\""); // ) " ) " , "
const QString kPlainEnd = QStringLiteral(")\",\"");     // ) " , "
constexpr QChar kTab = QLatin1Char('\t');

// The ifstr option at the end of the branch text; cuts it (or an empty last argument) off.
QString takeOption(QString &branches)
{
    if (branches.size() < 2)
        return QString();
    const QChar marker = branches.at(branches.size() - 2);
    if (marker == u'I' || marker == u'O') {
        branches.chop(4);
        return QString(marker);
    }
    // An empty option argument. When the empty argument is the false branch itself (three
    // arguments), cutting it would take the true branch's end with it and lose both branches.
    // A text too short to hold the three characters and a branch end holds no branches at all.
    if (marker == u'"' && branches.size() > 3 && branches.chopped(3).contains(kPlainEnd))
        branches.chop(3);
    return QString();
}

// Marks the end of the true branch with a tab; "if" marks every occurrence, "ifstr" the first.
void markTrueBranchEnd(QString &branches, BranchKind kind)
{
    const bool nested = branches.contains(kNestedEnd);
    const QString &from = nested ? kNestedEnd : kPlainEnd;
    const QString to = nested ? QStringLiteral(")\"") + kTab : QString(kTab);
    if (kind == BranchKind::If) {
        branches.replace(from, to);
        return;
    }
    const qsizetype at = branches.indexOf(from);
    if (at >= 0)
        branches.replace(at, from.size(), to);
}

QString asCommandLine(QString branch)
{
    return branch.replace(QStringLiteral(")|"), QStringLiteral(");"));
}

} // namespace

BranchCut cutBranches(const QString &cmd, BranchKind kind)
{
    BranchCut cut;
    const qsizetype end = cmd.indexOf(kQuoteCommaQuote);
    if (end < 0)
        return cut; // no condition: nothing runs
    cut.condition = cmd.left(end + 1);
    QString branches = cmd.mid(end + kQuoteCommaQuote.size());
    if (kind == BranchKind::IfStr)
        cut.option = takeOption(branches);
    markTrueBranchEnd(branches, kind);
    const qsizetype tab = branches.indexOf(kTab);
    if (tab < 0)
        return cut;
    cut.trueBranch = asCommandLine(branches.left(tab) + u')');
    QString falseBranch = branches.mid(tab + 1);
    falseBranch.chop(1); // the quote that closes the false branch
    cut.falseBranch = asCommandLine(falseBranch);
    return cut;
}

} // namespace velmora
