// The Windows faces the screens name resolve to installed faces of the same pixel size.

#include "ui/controls/fontfaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(FontFaces, MissingWindowsFacesGetCloseFreeFacesAtTheSameSize)
{
    // Substitutes go in before any face is resolved, so each pixelFont lookup below can fall back
    // to the free face listed with it.
    installFontSubstitutes();
    struct Case {
        const char16_t *face;
        const char16_t *substitute;
        int pixelSize;
    };
    const Case cases[] = {{u"Tahoma", u"DejaVu Sans", 27},
                          {u"ＭＳ ゴシック", u"IPAGothic", 21},
                          {u"MS UI Gothic", u"IPAPGothic", 21},
                          {u"ＭＳ 明朝", u"IPAMincho", 19}};
    const QStringList installed = QFontDatabase::families();
    for (const Case &c : cases) {
        const QString face = QString::fromUtf16(c.face);
        const QFontInfo info(pixelFont(face, c.pixelSize));
        // When the Windows face itself is installed, the real face is expected instead of its
        // substitute, so the test holds on either kind of machine.
        const QString expected = installed.contains(face) ? face : QString::fromUtf16(c.substitute);
        EXPECT_EQ(info.family(), expected) << face.toStdString();
        // The pixel size must come through substitution unchanged.
        EXPECT_EQ(info.pixelSize(), c.pixelSize) << face.toStdString();
    }
}

} // namespace
