// What counts as a tap on the cell controls: a left-button (finger) release inside the control.
// A right click, or a press dragged off the control before it is let go, does nothing.

#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velmora;

namespace {

// A control on a window of its own, and what a tap on it changes besides sending clicked(): a
// check box toggles, a pick-only list opens (edit and panel change nothing).
struct Tapped {
    std::unique_ptr<QWidget> control;
    std::unique_ptr<QSignalSpy> clicks;
    std::function<bool()> changed;
    bool tapChanges = false;
};

template <typename Control> Tapped make()
{
    auto control = std::make_unique<Control>();
    Control *raw = control.get();
    raw->resize(120, 40);
    Tapped t;
    t.clicks = std::make_unique<QSignalSpy>(raw, &Control::clicked);
    t.changed = [] { return false; };
    if constexpr (std::is_same_v<Control, TxCheckBox>) {
        t.changed = [raw] { return raw->isChecked(); };
        t.tapChanges = true;
    }
    if constexpr (std::is_same_v<Control, TxComboBox>) {
        raw->setStyle(cxsDropDownList);
        raw->setItems(QStringList{QStringLiteral("A")});
        t.changed = [raw] { return raw->isListVisible(); };
        t.tapChanges = true;
    }
    t.control = std::move(control);
    return t;
}

TEST(Taps, OnlyALeftReleaseInsideTheControlIsATap)
{
    const QPoint inside(20, 20);
    const QPoint outside(300, 20);
    const struct {
        const char *name;
        Qt::MouseButton button;
        QPoint release;
        bool tap;
    } gestures[] = {
        {"left click", Qt::LeftButton, inside, true},
        {"right click", Qt::RightButton, inside, false},
        {"released outside", Qt::LeftButton, outside, false},
    };
    const struct {
        const char *name;
        std::function<Tapped()> make;
    } controls[] = {
        {"edit", make<TxEdit>},
        {"list", make<TxComboBox>},
        {"check box", make<TxCheckBox>},
        {"panel", make<TxPanel>},
    };
    for (const auto &c : controls) {
        for (const auto &g : gestures) {
            SCOPED_TRACE(std::string(c.name) + ", " + g.name);
            Tapped t = c.make();
            t.control->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(t.control.get()));
            QTest::mousePress(t.control.get(), g.button, {}, inside);
            QTest::mouseRelease(t.control.get(), g.button, {}, g.release);
            EXPECT_EQ(t.clicks->size(), g.tap ? 1 : 0);
            EXPECT_EQ(t.changed(), g.tap && t.tapChanges);
        }
    }
}

} // namespace
