#pragma once

#include <QChar>
#include <QString>

#include <functional>

namespace velmora {

class EntryModel;

// The value of a bracketed reference: "@" a cell by address, "%" an extra value or "0" when
// there is none, anything else the reference itself.
QString bracketValue(EntryModel &model, const QString &reference);

// Square-bracket substitution: every "[reference]" in the template becomes the reference's value
// ("@" a cell by address, "%" an extra value or "0" when there is none, anything else itself),
// then every "[" and "]" is removed. Modes: "calc" reads empty and "－" as "0"; "str" makes the
// whole result empty when any value is empty; "if" and the empty mode apply no rule.
// RowPos -1 searches all rows; p and timeFormat are not used.
QString ReplaceDataByAddress(EntryModel &model, int RowPos, const QString &getParam1, int p,
                             const QString &calc, const QString &timeFormat);

// The references of a template in the order substitution resolves them: the text before the
// first "]" of every token, the template cut at "[" and at blanks once its quotes are removed.
QStringList bracketReferences(const QString &templateText);

// Walks a template whose values must stay data: authorText receives the author's characters one
// by one (every "[" and "]" left out, a bracketed literal such as [5] as its own text), value
// receives each "@" or "%" reference in its place. A reference holds no blank or control
// character.
void walkValueTemplate(const QString &templateText, const std::function<void(QChar)> &authorText,
                       const std::function<void(const QString &reference)> &value);

// The heads of a parameter sequence ("reference:name" items), each the reference an item reads;
// items with an empty head are left out.
QStringList sequenceHeads(const QString &s, QChar splitChar);

// The parameter sequence of a server request: a list of "reference:name" items becomes
// "value:name,value:name" (a missing "%" name gives an empty value).
QString ReplaceDataByParamSequence(EntryModel &model, const QString &s, QChar splitChar);

// The value of one list item of "ifstr" and "comp": an item beginning with "@" or "%" is
// substituted in brackets with no mode (a missing "%" name reads "0"); others stay as written.
QString listItemValue(EntryModel &model, const QString &item);

} // namespace velmora
