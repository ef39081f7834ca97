#pragma once

#include <QString>

namespace velmora {

struct CommandContext;
class EntryModel;

// "calc": substitutes the formula (formulaText: empty cells, "－" and unknown names read 0, values
// stay data), evaluates it on
// the engine of the screen's mode and stores the result into a cell ("@", formatted as a number
// by the cell's format, shown and written) or an extra value ("%"). An evaluation error shows the
// "計算エラー" box and stores an empty result; the line goes on.
void calc(CommandContext &context, const QString &addrs, const QString &fomula);
// "sum" and "average": "calc" over the cells of a group.
void sum(CommandContext &context, const QString &addrs, const QString &grpId);
void average(CommandContext &context, const QString &addrs, const QString &grpID);
// "str": fills a template without evaluating it ("I": empty values stay empty text; otherwise
// any empty value empties the whole text) and stores it like "calc".
void str(CommandContext &context, const QString &addrs, const QString &param, const QString &opt);
// "docalc": re-runs the calculation commands of the cells whose event line carries a formula ID
// of the list ("onEnter.F1, onLoad.F2"), at most one cell per row and entry.
void doCalc(CommandContext &context, const QString &f);

// The formula of "sum": "[@A]+[@B]..." over the N, T and A cells whose group text contains grp,
// in scan order.
QString getSumElements(const EntryModel &model, const QString &grp);
// The formula of "average": "([@A]+[@B])/2" over the same cells holding a value (neither empty
// nor "－"); empty when none holds one.
QString getAverageElements(const EntryModel &model, const QString &grp);

} // namespace velmora
