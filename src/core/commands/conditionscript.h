#pragma once

#include <QString>

namespace velmora {

class EntryModel;

// The script of an "if" condition: every "[reference]" of the condition becomes its value, every
// other "[" and "]" and every double quote is removed. A bracketed literal ([5]) is the author's
// own text and stays as written. The value of a cell or extra value never becomes code:
// - inside a quoted string, a template or a regular expression it is escaped for that literal;
// - in code a number stays as it is (a signed one in parentheses, leading zeros dropped), as do
//   true and false, an empty value adds nothing (as before), and any other value becomes a
//   quoted string literal;
// - inside a comment it is left out.
QString conditionScript(EntryModel &model, const QString &condition);

} // namespace velmora
