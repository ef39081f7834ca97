// The on-screen keyboard program: which command a setting names, and starting and ending it.

#include "core/input/touchkeyboard.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// A search path that holds only the given programs (empty scripts that may run).
class SearchPath
{
public:
    explicit SearchPath(const QStringList &programs) : m_saved(qgetenv("PATH"))
    {
        for (const QString &program : programs) {
            QFile file(m_dir.filePath(program));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\n");
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

TEST(TouchKeyboard, TheSettingNamesTheCommandOrPicksAnInstalledKeyboard)
{
    const struct {
        QString setting;
        QStringList installed;
        QString command;
    } cases[] = {
        {u" None "_s, {u"onboard"_s}, QString()},
        {u"onboard --size=800x300"_s, {}, u"onboard --size=800x300"_s},
        {QString(), {u"florence"_s, u"onboard"_s}, u"onboard"_s},
        {u"  "_s, {u"florence"_s}, u"florence"_s},
        {QString(), {}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.toStdString() + " / " + c.installed.join(u' ').toStdString());
        const SearchPath path(c.installed);
        EXPECT_EQ(TouchKeyboard::commandFromSetting(c.setting), c.command);
    }
}

TEST(TouchKeyboard, OpensOnceClosesAndSkipsAMissingProgram)
{
    TouchKeyboard keyboard(u" sleep 30 "_s);
    EXPECT_EQ(keyboard.command(), u"sleep 30"_s);
    keyboard.open();
    ASSERT_TRUE(keyboard.isOpen());
    keyboard.open(); // a second entry keeps the one program
    keyboard.close();
    EXPECT_FALSE(keyboard.isOpen());

    TouchKeyboard missing(u"no-such-keyboard-program --flag"_s);
    missing.open(); // the start fails on its own, with no word to the worker
    EXPECT_TRUE(QTest::qWaitFor([&] { return !missing.isOpen(); }, 5000));
    TouchKeyboard none;
    none.open();
    EXPECT_FALSE(none.isOpen());
}

} // namespace
