#pragma once

#include <QString>

namespace velmora {

class EntryModel;

// The formula of "calc" with its references filled in. An empty value and "－" read 0, a
// missing "%" name reads 0, and a value never becomes code:
// - inside a quoted literal it is escaped for that literal (its quotes written twice);
// - in code a number stays a number (a signed one in parentheses, so 5-[@B] with -3 reads
//   5-(-3) and never "--"), and any other value becomes a quoted string.
// A bracketed literal ([5]) is the author's own text and stays as written; every other "[" and
// "]" is removed.
QString formulaText(EntryModel &model, const QString &formula);

} // namespace velmora
