/*
 * Maps listed faces that are not installed to replacement families and builds fonts sized in
 * pixels.
 */
#include "ui/controls/fontfaces.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmora {
namespace {

struct FaceSubstitute {
    const char16_t *face;
    const char16_t *substitute;
};

constexpr FaceSubstitute Substitutes[] = {
    {u"Tahoma", u"DejaVu Sans"},    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"MS Gothic", u"IPAGothic"},   {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"MS PGothic", u"IPAPGothic"}, {u"MS UI Gothic", u"IPAPGothic"},
    {u"ＭＳ 明朝", u"IPAMincho"},   {u"MS Mincho", u"IPAMincho"},
};

const QString JapaneseFallback = QStringLiteral("IPAGothic");

} // namespace

void installFontSubstitutes()
{
    const QStringList installed = QFontDatabase::families();
    for (const FaceSubstitute &entry : Substitutes) {
        const QString face = QString::fromUtf16(entry.face);
        // An installed face keeps its own glyphs; the check ignores case.
        if (installed.contains(face, Qt::CaseInsensitive))
            continue;
        // The entry's own substitute is tried first and the shared fallback second.
        QFont::insertSubstitutions(face, {QString::fromUtf16(entry.substitute), JapaneseFallback});
    }
}

QFont pixelFont(const QString &face, int pixelSize, bool bold)
{
    QFont font(face);
    // Pixel size, so text keeps its size whatever the screen's DPI.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace velmora
