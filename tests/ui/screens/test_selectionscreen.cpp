/*
 * Drives the group and document selection screen over a terminal fixture, with a FakeScreen that
 * records errors instead of showing them. SetUp writes group G1 with screens S1 and S2, plus a
 * stray plain file, and shows the form so the group list is filled. The tests click a group, then
 * a document. HdrListClick does not return while an entry screen it opened is still up, so each
 * entryFormOpened handler queues done() on the entry screen. Other cases cover lists read from a
 * MariaDB fixture and display rotation, with FakeDisplay installed through PrimaryDisplayScope.
 */
#include "support/fakescreen.h"
#include "support/mariadbserver.h"
#include "support/primarydisplayscope.h"
#include "support/terminalfixture.h"
#include "ui/controls/xcombobox.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/selectionscreen.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Copies the item texts in row order.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Only the screen id, name and orientation vary; the other header fields are the same in every
// document these tests write.
QString screenHeader(const QString &screen, const QString &name,
                     const QString &orientation = u"L"_s)
{
    return headerLine({{0, u"DOC1"_s},
                       {1, u"1.0"_s},
                       {2, u"外観検査"_s},
                       {5, u"2026.12.1"_s},
                       {6, u"1274"_s},
                       {7, u"739"_s},
                       {9, screen},
                       {10, name},
                       {13, orientation}});
}

class SelectionScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(terminal.writeGroup(
            u"G1"_s, {screenHeader(u"S1"_s, u"記録"_s), screenHeader(u"S2"_s, u"測定"_s)},
            {definitionLine({u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@A"_s}),
             definitionLine({u"S2"_s, u"D"_s, 0, 0, u"M"_s, u"@B"_s})}));
        // Opening the file for writing creates an empty plain file beside the group folders.
        QFile stray(terminal.groupFolder(u"notes.txt"_s));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        form = std::make_unique<Tvelmora01Frm>(terminal.parts(), terminal.exeFile(), nullptr,
                                               &dialogs);
        form->FormShow();
    }

    // Gives the first row whose text starts with `prefix`, or −1 if none does, so the tests never
    // rely on list order.
    int row(const QListWidget *list, const QString &prefix)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(prefix))
                return i;
        }
        return -1;
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
    std::unique_ptr<Tvelmora01Frm> form;
};

TEST_F(SelectionScreen, ListsGroupsAndTheDocumentOfAGroup)
{
    QStringList groups = itemTexts(form->GrpList());
    groups.sort();
    // Sorted first, because the listing order is not fixed.
    EXPECT_EQ(groups, (QStringList{u"G1\r\n-"_s, u"notes.txt\r\n-"_s}));
    EXPECT_EQ(form->GrpList()->sizeHintForRow(0), 64);

    const int g1 = row(form->GrpList(), u"G1"_s);
    form->GrpList()->setCurrentRow(g1);
    form->GrpListClick(g1);
    EXPECT_EQ(itemTexts(form->HdrList()),
              (QStringList{u"DOC1\r\n外観検査"_s + QString(37, u' ') + u"1.0  2026.12.1"_s}));

    // A plain file is listed, but its documents cannot be read: the list stays empty.
    const int notes = row(form->GrpList(), u"notes.txt"_s);
    form->GrpList()->setCurrentRow(notes);
    form->GrpListClick(notes);
    EXPECT_EQ(form->HdrList()->count(), 0);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(u"notes.txt/header.txt"_s));
}

TEST_F(SelectionScreen, ScreenSwitchReopensTheDocumentOnTheNewScreen)
{
    const int g1 = row(form->GrpList(), u"G1"_s);
    form->GrpList()->setCurrentRow(g1);
    form->GrpListClick(g1);

    QStringList opened;
    // Logs the screen id, document name, screen caption and screen ids of each entry screen that
    // opens.
    QObject::connect(form.get(), &Tvelmora01Frm::entryFormOpened, [&](Tvelmora02Frm *entry) {
        opened << entry->model().state().ScrnID + u'|' + entry->docName()->text() + u'|' +
                      entry->scrnList()->text() + u'|' + entry->scrnIDList()->items().join(u',');
        // The first entry screen switches to S2; the second goes back to the lists.
        QTimer::singleShot(0, entry, [entry, first = opened.size() == 1] {
            if (first)
                entry->switchToScreen(u"S2"_s);
            else
                entry->done(Tvelmora02Frm::ResultBackToLists);
        });
    });
    form->HdrListClick(0);
    EXPECT_EQ(opened, (QStringList{u"S1|DOC1\u3000外観検査  |記録|S1,S2"_s,
                                   u"S2|DOC1\u3000外観検査  |測定|S1,S2"_s}));
    // Going back to the lists leaves no screen selected.
    EXPECT_TRUE(form->ScrnID().isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SelectionScreen, BrokenDocumentLeavesTheListsUsable)
{
    // Rewrites data.txt with a cell placed at row 600; the build refuses it, and the error names
    // the file and line while the document list keeps its one entry.
    ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/data.txt"_s,
                           {definitionLine({u"S1"_s, u"D"_s, 600, 0, u"M"_s, u"@A"_s})}));
    const int g1 = row(form->GrpList(), u"G1"_s);
    form->GrpList()->setCurrentRow(g1);
    form->GrpListClick(g1);
    bool opened = false;
    QObject::connect(form.get(), &Tvelmora01Frm::entryFormOpened, [&] { opened = true; });
    form->HdrListClick(0);
    EXPECT_FALSE(opened);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(u"data.txt の 1 行目"_s));
    EXPECT_EQ(form->HdrList()->count(), 1);
}

TEST_F(SelectionScreen, GroupLinkedOutOfTheCardIsRefusedWithAMessage)
{
    QTemporaryDir outside;
    ASSERT_TRUE(writeLines(outside.filePath(u"header.txt"_s), {screenHeader(u"S1"_s, u"外部"_s)}));
    // The symbolic link makes OUT look like a group whose folder lies outside; FormShow runs again
    // so that OUT is listed.
    ASSERT_TRUE(QFile::link(outside.path(), terminal.groupFolder(u"OUT"_s)));
    form->FormShow();
    const int out = row(form->GrpList(), u"OUT"_s);
    ASSERT_GE(out, 0);
    form->GrpList()->setCurrentRow(out);
    form->GrpListClick(out);
    EXPECT_EQ(form->HdrList()->count(), 0);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(u"文書フォルダー"_s)) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains(u"の外"_s)) << dialogs.errors[0].toStdString();
}

TEST(SelectionScreenServer, ListsComeFromTheServer)
{
    const auto scratch = ScratchDatabase::onFixture();
    // Skipped when no MariaDB fixture is reachable.
    if (!scratch)
        GTEST_SKIP() << "the mariadb fixture is not running";
    scratch->exec(u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {u"G7"_s, u"第七工場"_s, u"DOC7"_s, u"最終検査"_s, u"4.2.2.1"_s, u"2026.7.7"_s});
    TerminalFixture terminal;
    ASSERT_TRUE(terminal.writeConfig(scratch->serverModeLines()));
    FakeScreen dialogs;
    Tvelmora01Frm form(terminal.parts(), terminal.exeFile(), nullptr, &dialogs);
    form.FormShow();
    // The file is read again into the terminal's configuration, which the entry screens read.
    EXPECT_TRUE(terminal.config.serverMode());
    EXPECT_EQ(itemTexts(form.GrpList()), (QStringList{u"G7\r\n第七工場"_s}));
    form.GrpList()->setCurrentRow(0);
    form.GrpListClick(0);
    EXPECT_EQ(itemTexts(form.HdrList()),
              (QStringList{u"DOC7\r\n最終検査"_s + QString(37, u' ') + u"4.2.22026.7.7"_s}));
}

} // namespace

namespace {

TEST_F(SelectionScreen, ShowingItTurnsTheDisplayToLandscapeAndKeepsItsSize)
{
    // The display starts portrait, at 800×1280 turned DMDO_90; the scope installs it as the
    // primary display only for its own block.
    FakeDisplay display(ScreenRotation::DisplaySettings{800, 1280, ScreenRotation::DMDO_90});
    {
        const PrimaryDisplayScope scope(display);
        form->FormShow();
    }
    EXPECT_EQ(display.current->orientation, ScreenRotation::DMDO_DEFAULT);
    EXPECT_EQ(form->sizeKeeper()->FOWidth, 1280);
    EXPECT_EQ(form->sizeKeeper()->FOHeight, 768);
    form->resize(640, 480);
    // After the resize, displayChanged restores the frame to the kept size of 1280×768.
    EXPECT_TRUE(form->sizeKeeper()->displayChanged(QSize(1920, 1080)));
    EXPECT_EQ(form->frameGeometry().size(), QSize(1280, 768));
}

TEST_F(SelectionScreen, PortraitDocumentOnADisplayThatCannotTurnLeavesTheListsUsable)
{
    // Header rewritten with orientation "P", so the document asks for a portrait screen.
    ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/header.txt"_s,
                           {screenHeader(u"S1"_s, u"記録"_s, u"P"_s)}));
    const int g1 = row(form->GrpList(), u"G1"_s);
    form->GrpList()->setCurrentRow(g1);
    form->GrpListClick(g1);
    int opened = 0;
    QObject::connect(form.get(), &Tvelmora01Frm::entryFormOpened, [&](Tvelmora02Frm *entry) {
        ++opened;
        QTimer::singleShot(0, entry, [entry] { entry->done(Tvelmora02Frm::ResultBackToLists); });
    });
    {
        FakeDisplay fixed(std::nullopt); // no rotation, and the screen stands landscape
        const PrimaryDisplayScope scope(fixed);
        form->HdrListClick(0);
    }
    // With a display that cannot turn, no entry screen opens and one error is shown; with a
    // display that turns, the same click opens one and adds no error.
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(u"縦向き"_s)) << dialogs.errors[0].toStdString();

    FakeDisplay turning;
    const PrimaryDisplayScope scope(turning);
    form->HdrListClick(0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// "changescreen" in an on-load line switches before the screen is shown; screens that keep
// switching each other while being built end with a message instead of building for ever.
TEST_F(SelectionScreen, OnLoadSwitchTakesEffectBeforeTheScreenIsShown)
{
    // S1's on-load line always switches to S2. In the first case S2 does nothing on load, so only
    // S2 opens. In the second, S2 switches back to S1, and the circle ends with one error and no
    // screen opened.
    struct Case {
        const char *name;
        QString s2OnLoad;
        QStringList opened;
        int errors;
    } cases[] = {
        {"switch once", QString(), {u"S2"_s}, 0},
        {"switching in a circle", uR"~(changescreen("S1"))~"_s, {}, 1},
    };
    const int g1 = row(form->GrpList(), u"G1"_s);
    form->GrpList()->setCurrentRow(g1);
    form->GrpListClick(g1);
    for (const Case &c : cases) {
        ASSERT_TRUE(writeLines(
            terminal.groupFolder(u"G1"_s) + u"/data.txt"_s,
            {definitionLine(
                 {u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@A"_s, {{53, uR"~(changescreen("S2"))~"_s}}}),
             definitionLine({u"S2"_s, u"D"_s, 0, 0, u"M"_s, u"@B"_s, {{53, c.s2OnLoad}}})}));
        dialogs.errors.clear();
        QStringList opened;
        // The connection is removed after each case; otherwise the handlers would pile up and the
        // earlier ones would write to an `opened` that no longer exists.
        const auto connection = QObject::connect(
            form.get(), &Tvelmora01Frm::entryFormOpened, [&](Tvelmora02Frm *entry) {
                opened << entry->model().state().ScrnID;
                QTimer::singleShot(0, entry,
                                   [entry] { entry->done(Tvelmora02Frm::ResultBackToLists); });
            });
        form->HdrListClick(0);
        QObject::disconnect(connection);
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(dialogs.errors.size(), c.errors) << c.name;
        EXPECT_TRUE(form->ScrnID().isEmpty()) << c.name;
    }
}

} // namespace
