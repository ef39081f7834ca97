/*
 * Resolves bracketed references in command templates against an EntryModel. "@" reads a cell by
 * address across all rows, "%" reads an extra value, and anything else stands for itself.
 * bracketReferences finds the references and ReplaceDataByAddress substitutes them under a mode.
 * walkValueTemplate hands author text and references to separate callbacks, keeping values apart
 * from the template's own text. The sequence functions read "reference:name" lists split by
 * splitDelimited.
 */
#include "core/commands/substitution.h"

#include "core/commands/extradata.h"
#include "core/common/delimitedlist.h"
#include "core/model/entrymodel.h"

#include <QRegularExpression>

namespace velmora {
namespace {

const QString kNotApplicable = QStringLiteral("\uFF0D"); // the keypad's "－" mark

// Cuts at every "[" and at every run of blanks or control characters.
QStringList bracketTokens(const QString &text)
{
    // A whole run of blanks counts as one cut and empty pieces are dropped: "a [@1] b" gives "a",
    // "@1]", "b".
    static const QRegularExpression separators(QStringLiteral("[\\[\\x{0000}-\\x{0020}]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// A reference of a parameter sequence: like a bracket, but a missing "%" name reads empty.
QString sequenceValue(EntryModel &model, const QString &head)
{
    // Unlike bracketValue, this does not check first whether the "%" name exists.
    if (head.startsWith(u'@'))
        return model.GetDataByAddress(-1, head);
    if (head.startsWith(u'%'))
        return extraValue(model.session(), head);
    return head;
}

} // namespace

QString bracketValue(EntryModel &model, const QString &reference)
{
    if (reference.startsWith(u'@'))
        return model.GetDataByAddress(-1, reference);
    if (reference.startsWith(u'%')) {
        // A negative slot means no extra value has that name.
        const int slot = SearchExtraData(model.session(), reference);
        return slot < 0 ? QStringLiteral("0") : extraValue(model.session(), reference);
    }
    return reference;
}

QStringList bracketReferences(const QString &templateText)
{
    QString unquoted = templateText;
    // Quotes are removed first, so a reference written inside quotes is still found.
    unquoted.remove(u'"');
    QStringList references;
    for (const QString &token : bracketTokens(unquoted)) {
        // A token without "]" yields nothing. For example, "x[@A1]+[%n]" gives tokens "x",
        // "@A1]+", "%n]" and so the references "@A1" and "%n".
        const qsizetype close = token.indexOf(u']');
        if (close >= 0)
            references << token.left(close);
    }
    return references;
}

void walkValueTemplate(const QString &templateText, const std::function<void(QChar)> &authorText,
                       const std::function<void(const QString &reference)> &value)
{
    static const QRegularExpression bracketed(
        QStringLiteral("\\[([^\\[\\]\\x{0000}-\\x{0020}]*)\\]"));
    auto takeAuthorText = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = templateText[i];
            if (c != u'[' && c != u']')
                authorText(c);
        }
    };
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : bracketed.globalMatch(templateText)) {
        takeAuthorText(at, match.capturedStart());
        const QString reference = match.captured(1);
        // Cells and extra values carry what workers and servers put in; anything else is
        // written by the author.
        if (reference.startsWith(u'@') || reference.startsWith(u'%'))
            value(reference);
        else
            takeAuthorText(match.capturedStart(1), match.capturedEnd(1));
        // Text between one match and the next is author text; the tail after the last match is
        // taken below.
        at = match.capturedEnd();
    }
    takeAuthorText(at, templateText.size());
}

QStringList sequenceHeads(const QString &s, QChar splitChar)
{
    QStringList heads;
    for (QString item : splitDelimited(s)) {
        item.remove(u'[');
        item.remove(u']');
        // This is the text before the first split character, with brackets already stripped, so
        // "[@A1]:qty" gives "@A1".
        const QString head = item.section(splitChar, 0, 0);
        if (!head.isEmpty())
            heads << head;
    }
    return heads;
}

QString ReplaceDataByAddress(EntryModel &model, int RowPos, const QString &getParam1, int p,
                             const QString &calc, const QString &timeFormat)
{
    Q_UNUSED(RowPos); // every caller searches all rows
    Q_UNUSED(p);
    Q_UNUSED(timeFormat);
    bool ok = true;
    QString result = getParam1;
    for (const QString &reference : bracketReferences(getParam1)) {
        QString value = bracketValue(model, reference);
        // Under "str", one empty value empties the whole result; the loop still runs, but its
        // output is discarded.
        if (calc == u"str" && value.isEmpty())
            ok = false;
        if (calc == u"calc" && (value.isEmpty() || value == kNotApplicable))
            value = QStringLiteral("0");
        // Every occurrence is replaced at once: "[@A1]+[@A1]" with value 3 becomes "[3]+[3]" and
        // then "3+3". A repeated reference later in the list finds nothing left to replace.
        result.replace(u'[' + reference + u']', u'[' + value + u']');
    }
    // This also drops brackets that enclosed no reference.
    result.remove(u'[');
    result.remove(u']');
    return ok ? result : QString();
}

QString ReplaceDataByParamSequence(EntryModel &model, const QString &s, QChar splitChar)
{
    QStringList parts;
    for (QString item : splitDelimited(s)) {
        item.remove(u'[');
        item.remove(u']');
        // Only the first two pieces count: "a:b:c" keeps "b" as its name.
        const QStringList pieces = item.split(splitChar);
        const QString head = pieces.value(0);
        if (head.isEmpty())
            continue;
        const QString tail = pieces.value(1);
        parts << sequenceValue(model, head) + splitChar + tail;
    }
    // The items are always joined with commas.
    return parts.join(u',');
}

QString listItemValue(EntryModel &model, const QString &item)
{
    if (item.startsWith(u'@') || item.startsWith(u'%'))
        return ReplaceDataByAddress(model, -1, u'[' + item + u']', 0, QString(), QString());
    return item;
}

} // namespace velmora
