/*
 * Decides what the fourteen keypad keys show for a cell type and what a press on one does to the
 * typed text. keyFaces starts from fourteen blank, enabled faces and fills them through the digit,
 * special-key or choice-button helpers. pressKey then receives the caption of the pressed face.
 * The page captions in kPageKeys work at both ends: keyFaces puts them on the special keys of a
 * "C" cell, and pressKey recognises them and reports a page change instead of typing.
 */
#include "core/input/keyfaces.h"

#include "core/commands/conditions.h"
#include "core/common/delimitedlist.h"
#include "core/model/cellattr.h"

namespace velmora {
namespace {

const QString kDate = QStringLiteral("日付");
const QString kTime = QStringLiteral("時刻");
const QString kSign = QStringLiteral("+/-");
const QString kBlank = QStringLiteral("sp");

// The page keys of the alphanumeric keypad, in page order.
const std::array<QString, 4> kPageKeys = {QStringLiteral("0..9"), QStringLiteral("A..J"),
                                          QStringLiteral("K..T"), QStringLiteral("U...")};

// Captions of the digit keys 1..9, 0 on each alphanumeric page.
const std::array<std::array<const char *, 10>, 4> kPages = {{
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
    {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
    {"K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"},
    {"U", "V", "W", "X", "Y", "Z", "-", "(", ")", "sp"},
}};

void setDigits(KeyFaces &faces)
{
    // Key i shows the digit (i + 1) % 10, so keys 0..8 show 1..9 and key 9 shows 0.
    for (int i = 0; i < 10; ++i)
        faces[size_t(i)].caption = QString::number((i + 1) % 10);
}

void setSpecials(KeyFaces &faces, std::array<QString, 4> captions)
{
    // Fills sp1..sp4 in order. An empty caption also disables its key, which is how a cell type
    // leaves a special key unused.
    for (size_t i = 0; i < captions.size(); ++i) {
        faces[KEY_SP1 + i].caption = captions[i];
        faces[KEY_SP1 + i].enabled = !captions[i].isEmpty();
    }
}

void setChoiceButtons(KeyFaces &faces, const QString &param)
{
    // Every key starts disabled, so only the keys named in the entry can be pressed. The first
    // character of an item picks the key and the caption is what follows its second character: the
    // item "3:Yes" shows Yes on key 2.
    for (KeyFace &face : faces)
        face.enabled = false;
    const QString keyword = QStringLiteral("button:");
    QString entry = getCommandFromParam(keyword, 0, param);
    entry.remove(keyword);
    entry.remove(u'"');
    // Blanks end an item as commas do; nothing is quoted any more.
    for (const QString &item : splitDelimited(entry, QLatin1Char(','))) {
        // Empty items and items that do not start with a digit are skipped. A later item for the
        // same key overwrites an earlier one.
        const int index = item.isEmpty() ? -1 : digitKeyIndex(item.at(0));
        if (index < 0)
            continue;
        faces[size_t(index)].caption = item.mid(2);
        faces[size_t(index)].enabled = true;
    }
}

} // namespace

int digitKeyIndex(QChar digit)
{
    if (digit == u'0')
        return 9;
    if (digit >= u'1' && digit <= u'9')
        return digit.unicode() - u'1';
    return -1;
}

KeyFaces keyFaces(const QString &cellType, const QString &param, int spMode)
{
    KeyFaces faces;
    if (cellType == u"N") {
        setDigits(faces);
        setSpecials(faces, {kSign, QStringLiteral("."), kNotApplicable, QString()});
    } else if (cellType == u"D" || cellType == u"T") {
        setDigits(faces);
        setSpecials(faces,
                    {QString(), cellType == u"D" ? kDate : kTime, kNotApplicable, QString()});
    } else if (cellType == u"K") {
        setChoiceButtons(faces, param);
    } else if (cellType == u"C") {
        // A page outside 0..3 leaves the ten digit keys blank, but the page keys are still set.
        if (spMode >= 0 && spMode < int(kPages.size())) {
            for (size_t i = 0; i < 10; ++i)
                faces[i].caption = QString::fromLatin1(kPages[size_t(spMode)][i]);
        }
        setSpecials(faces, kPageKeys);
    }
    return faces;
}

KeyPress pressKey(const QString &caption, const QString &text, int limit, const QString &cellType,
                  const QDateTime &now)
{
    KeyPress result;
    result.text = text;
    const bool roomLeft = text.size() < limit;
    // Date and time ignore roomLeft and replace the whole text with eight or four digits taken
    // from now.
    if (caption == kDate) {
        result.text = now.toString(QStringLiteral("yyyyMMdd"));
    } else if (caption == kTime) {
        result.text = now.toString(QStringLiteral("HHmm"));
    } else if (const auto page = std::find(kPageKeys.begin(), kPageKeys.end(), caption);
               page != kPageKeys.end()) {
        // A page key leaves result.text unchanged; page is the key's position in kPageKeys, 0 to
        // 3.
        result.pageChange = true;
        result.page = int(page - kPageKeys.begin());
    } else if (caption == kSign) {
        if (roomLeft) {
            // The sign toggles a leading minus. When the text starts with one, every '-' in it is
            // removed.
            if (text.startsWith(u'-'))
                result.text.remove(u'-');
            else
                result.text.prepend(u'-');
        }
    } else if (caption == kBlank) {
        if (roomLeft)
            result.text += u' ';
    } else if (cellType == u"K") {
        result.text = caption;
    } else if (roomLeft) {
        result.text += caption;
    }
    return result;
}

} // namespace velmora
