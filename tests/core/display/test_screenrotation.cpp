// Turning the display: the rule for width, height and orientation, refusals, and reading the
// primary output from xrandr.

#include "core/common/error.h"
#include "core/display/screenrotation.h"
#include "support/fakedisplay.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::ScreenRotation;
using velmora::test::FakeDisplay;

namespace {

TEST(ChangeOrientation, TurnsSwappingWidthAndHeightOnlyWhenNeeded)
{
    struct Case {
        DisplaySettings before;
        std::uint32_t wanted;
        bool turns;
        DisplaySettings after;
    };
    const Case cases[] = {
        {{1280, 800, DMDO_DEFAULT}, DMDO_90, true, {800, 1280, DMDO_90}},
        {{800, 1280, DMDO_90}, DMDO_DEFAULT, true, {1280, 800, DMDO_DEFAULT}},
        {{800, 1280, DMDO_90}, DMDO_90, false, {}},
        {{1280, 800, DMDO_DEFAULT}, DMDO_DEFAULT, false, {}},
        {{1280, 800, DMDO_DEFAULT}, DMDO_180, true, {1280, 800, DMDO_180}},
        {{800, 1280, DMDO_270}, DMDO_90, true, {800, 1280, DMDO_90}},
    };
    for (const Case &c : cases) {
        FakeDisplay display(c.before);
        EXPECT_TRUE(ChangeOrientation(display, c.wanted)); // it is in that orientation now
        ASSERT_EQ(display.applied.size(), c.turns ? 1u : 0u)
            << c.before.orientation << "->" << c.wanted;
        if (c.turns) {
            EXPECT_EQ(display.applied[0].width, c.after.width);
            EXPECT_EQ(display.applied[0].height, c.after.height);
            EXPECT_EQ(display.applied[0].orientation, c.after.orientation);
        }
    }
}

// A display whose settings cannot be read is given `std::nullopt`; `refuse` is also set so that
// any attempt to apply a setting would throw, and the missing throw shows none was tried.
TEST(ChangeOrientation, UnreadableDisplayIsLeftAloneAndARefusalThrows)
{
    FakeDisplay unreadable(std::nullopt);
    unreadable.refuse = true; // would throw if it were asked
    // Starts as true so that the `EXPECT_FALSE` below proves `ChangeOrientation` really returned
    // false rather than leaving the variable untouched.
    bool turned = true;
    EXPECT_NO_THROW(turned = ChangeOrientation(unreadable, DMDO_90));
    EXPECT_FALSE(turned); // nothing could be turned: the caller decides whether that will do

    // A default `FakeDisplay` can be read, so the turn is attempted, and `refuse` makes the apply
    // step throw an `Error` whose message carries the "BadMatch" text checked below.
    FakeDisplay refusing;
    refusing.refuse = true;
    try {
        ChangeOrientation(refusing, DMDO_90);
        // Reached only if `ChangeOrientation` returned normally despite the refusal.
        FAIL() << "a refusal must throw";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("BadMatch")));
    }
}

// `parseXrandrQuery` picks the output marked "primary" even when another connected output is
// listed first. Without one, it picks the first connected output. The result is an empty optional
// when no output is connected.
TEST(XrandrQuery, ReadsThePrimaryOutputAndWhatItCanDo)
{
    // HDMI-1 comes first but eDP-1 is primary, so eDP-1 is read: 800x1280 with the word "left"
    // after the geometry gives `DMDO_90`. Its parenthesised list names all four rotations, so
    // every `supports` entry is true.
    const QString laptop = QStringLiteral(
        "Screen 0: minimum 320 x 200, current 2560 x 1280, maximum 16384 x 16384\n"
        "HDMI-1 connected 1280x1024+1280+0 (normal left inverted right x axis y axis) 0mm x 0mm\n"
        "eDP-1 connected primary 800x1280+0+0 left (normal left inverted right x axis y axis) "
        "260mm x 160mm\n"
        "   1280x800      60.00*+\n"
        "DP-1 disconnected (normal left inverted right x axis y axis)\n");
    const auto primary = parseXrandrQuery(laptop);
    ASSERT_TRUE(primary.has_value());
    EXPECT_EQ(primary->name, QStringLiteral("eDP-1"));
    EXPECT_EQ(primary->settings.width, 800);
    EXPECT_EQ(primary->settings.height, 1280);
    EXPECT_EQ(primary->settings.orientation, DMDO_90);
    // `supports` is indexed by the orientation constants, as the `supports[DMDO_DEFAULT]` check
    // below shows.
    for (bool supported : primary->supports)
        EXPECT_TRUE(supported);

    // With no "primary" mark the only connected output is taken. "inverted" before the parenthesis
    // is its current rotation, giving `DMDO_180`, while "(normal inverted)" allows the default and
    // the half turn but not `DMDO_90`.
    const QString noPrimary = QStringLiteral(
        "VGA-1 connected 1024x768+0+0 inverted X axis (normal inverted) 0mm x 0mm\n");
    const auto first = parseXrandrQuery(noPrimary);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, QStringLiteral("VGA-1"));
    EXPECT_EQ(first->settings.orientation, DMDO_180);
    EXPECT_TRUE(first->supports[DMDO_DEFAULT]);
    EXPECT_FALSE(first->supports[DMDO_90]);

    // A virtual frame buffer lists no rotations: it cannot turn.
    const auto framebuffer = parseXrandrQuery(
        QStringLiteral("Screen 0: minimum 1 x 1, current 1280 x 800, maximum 1280 x 800\n"
                       "screen connected 1280x800+0+0 0mm x 0mm\n   1280x800       0.00*\n"));
    // No rotation word means the default orientation, and no parenthesised list leaves every
    // `supports` entry false.
    ASSERT_TRUE(framebuffer.has_value());
    EXPECT_EQ(framebuffer->settings.orientation, DMDO_DEFAULT);
    for (bool supported : framebuffer->supports)
        EXPECT_FALSE(supported);

    // A disconnected output is never chosen, so the optional is empty and converts to false.
    EXPECT_FALSE(parseXrandrQuery(QStringLiteral("DP-1 disconnected (normal left)\n")));
}

} // namespace
