#pragma once

#include <QString>

namespace velmora {

class EntryModel;

// The input ("I") or cancel (any other mode) condition of a cell: a comma list of "@" cells and
// "%" extra values. True when at least one item is unmet (empty for "I", holding a value
// otherwise); MESSAGE_CONDITION then lists every unmet item, one per line. An empty list is
// met. Items beginning with anything else are ignored.
bool checkCondition(EntryModel &model, const QString &mode, const QString &strCnd);

// The part of a parameter text (cut at ";" and blanks, quotes grouping) that begins with the
// keyword, with the keyword and every double quote removed; empty when no part begins with it.
// id is not used.
QString getCommandFromParam(const QString &keyword, int id, const QString &param);

} // namespace velmora
