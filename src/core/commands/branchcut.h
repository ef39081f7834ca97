#pragma once

#include <QString>

namespace velmora {

// The parts of the parameter text of "if" and "ifstr": the condition (still in its quotes),
// the option letter of "ifstr" and the two branches as ordinary command lines.
struct BranchCut {
    QString condition;
    QString option; // "I", "O" or empty
    QString trueBranch;
    QString falseBranch;
};

enum class BranchKind { If, IfStr };

// Cuts the whole parameter text of "if" or "ifstr". Inside a branch the commands are joined by
// "|" after their ")"; the true branch ends at the first ")" quote-comma-quote (or, for a last
// argument ending in ")" such as a nested "if", at ")" quote ")" quote-comma-quote).
BranchCut cutBranches(const QString &cmd, BranchKind kind);

} // namespace velmora
