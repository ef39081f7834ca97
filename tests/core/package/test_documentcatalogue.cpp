/*
 * Tests the catalogue that lists groups, documents and screens either from a card folder or from a
 * server source, along with the helpers that format and parse list item texts. In card mode each
 * group's header.txt is read, and every read path must refuse group ids that are not plain folder
 * names, as well as links that resolve outside the card. Each refusal throws Error with a message
 * that names the cause. In server mode the lists come from a DocumentListSource in the server's
 * order, the card folder is ignored, and server errors reach the caller unchanged.
 */
#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/model/entrymodel.h"
#include "core/package/documentcatalogue.h"
#include "core/package/screenloader.h"
#include "support/packagebuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Item text is the id, CRLF, the name padded with spaces to 45 bytes, the version padded or cut to
// five characters, and then the release date. A double-byte character counts as two bytes and a
// half-width kana as one.
TEST(DocumentItems, NamePaddedToFortyFiveBytesVersionToFiveCharacters)
{
    struct Case {
        const char *name;
        QString documentName;
        QString version;
        QString expectedTail; // what follows the name
    } cases[] = {
        {"40 single-byte characters", QString(40, u'a'), u"1.0"_s, u"     1.0  2026.1.5"_s},
        {"20 double-byte characters", QString(20, u'検'), u"1.0"_s, u"     1.0  2026.1.5"_s},
        {"46 bytes", QString(23, u'検'), u"1.0"_s, u"1.0  2026.1.5"_s},
        {"45 bytes", QString(45, u'a'), u"2.1.0"_s, u"2.1.02026.1.5"_s},
        {"half-width kana count one byte", QString(44, u'ｱ'), u"1"_s, u" 1    2026.1.5"_s},
        {"long version is cut", QString(45, u'x'), u"4.2.2.1"_s, u"4.2.22026.1.5"_s},
    };
    for (const Case &c : cases) {
        const QString item =
            documentItemText({u"DOC9"_s, c.documentName, c.version, u"2026.1.5"_s});
        EXPECT_EQ(item, u"DOC9\r\n"_s + c.documentName + c.expectedTail) << c.name;
    }
    EXPECT_EQ(groupItemText({u"G1"_s, u"-"_s}), u"G1\r\n-"_s);
    // The identifier is the text before the first CRLF.
    EXPECT_EQ(itemIdentifier(u"DOC9\r\nname"_s), u"DOC9"_s);
}

TEST(DocumentItems, LabelIsCutAtTheFirstRunOfFiveSpaces)
{
    const QString item = documentItemText({u"D1"_s, u"外観検査"_s, u"1.0"_s, u"2026.1.5"_s});
    // The CRLF becomes an ideographic space, and only two of the name's pad spaces remain in the
    // label.
    EXPECT_EQ(documentLabel(item), u"D1\u3000外観検査  "_s);
    const QString full = documentItemText({u"D1"_s, QString(23, u'検'), u"1.0"_s, u"2026.1.5"_s});
    // A 46-byte name leaves no run of five spaces before the version, so no label can be cut and
    // the result is empty.
    EXPECT_EQ(documentLabel(full), QString());
}

class CardCatalogue : public ::testing::Test
{
protected:
    // Writes group G1 with two header lines of DOC1, one for screen S1 and one for S2; only the
    // first line carries version, name and release date. headerLine takes pairs of field index and
    // value.
    void SetUp() override
    {
        ASSERT_TRUE(writeLines(dir.filePath(u"G1/header.txt"_s),
                               {headerLine({{0, u"DOC1"_s},
                                            {1, u"2.0"_s},
                                            {2, u"外観検査"_s},
                                            {5, u"2026.12.1"_s},
                                            {9, u"S1"_s},
                                            {10, u"記録"_s}}),
                                headerLine({{0, u"DOC1"_s}, {9, u"S2"_s}, {10, u"測定"_s}})}));
        // An empty plain file beside the group folder; the catalogue lists it as a group, but
        // reading its documents fails.
        QFile stray(dir.filePath(u"readme.txt"_s));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

TEST_F(CardCatalogue, ListsFoldersAndFilesDocumentsAndScreens)
{
    const DocumentCatalogue catalogue(dir.path());
    QStringList ids;
    for (const DocumentGroup &g : catalogue.groups()) {
        ids << g.id;
        // Groups read from a card all carry "-" as their description.
        EXPECT_EQ(g.description, u"-"_s);
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"G1"_s, u"readme.txt"_s}));

    // Two header lines of one document yield a single entry, whose details come from the line that
    // carries them.
    const auto documents = catalogue.documents(u"G1"_s);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].id, u"DOC1"_s);
    EXPECT_EQ(documents[0].name, u"外観検査"_s);
    EXPECT_EQ(documents[0].version, u"2.0"_s);
    EXPECT_EQ(documents[0].releaseDate, u"2026.12.1"_s);

    const auto screens = catalogue.screens(u"G1"_s, u"DOC1"_s);
    ASSERT_EQ(screens.size(), 2u);
    // Screens keep the order of their header lines.
    EXPECT_EQ(screens[1].id, u"S2"_s);
    EXPECT_EQ(screens[1].name, u"測定"_s);
}

TEST_F(CardCatalogue, UnreadableGroupsAndMissingFoldersAreNamed)
{
    const DocumentCatalogue catalogue(dir.path());
    try {
        catalogue.documents(u"readme.txt"_s);
        FAIL() << "a plain file has no documents";
    } catch (const Error &e) {
        // The error names the header path that was tried under the plain file's name.
        EXPECT_TRUE(e.message().contains(u"readme.txt/header.txt"_s)) << e.message().toStdString();
    }
    // Listing the groups of a card folder that does not exist throws Error.
    EXPECT_THROW(DocumentCatalogue(dir.filePath(u"missing"_s)).groups(), Error);
}

// A card whose group ids or links try to lead the terminal out of its package folder, to a
// package of its own beside the card.
class EscapingCard : public CardCatalogue
{
protected:
    void SetUp() override
    {
        // Builds a separate package with a SECRET document outside the card, then three ways to
        // reach it: OUT links to that folder, SAME is a relative link to G1 that stays on the
        // card, and G2 is a real folder whose header.txt links to the outside header.
        CardCatalogue::SetUp();
        ASSERT_TRUE(outside.isValid());
        ASSERT_TRUE(writeLines(outside.filePath(u"header.txt"_s),
                               {headerLine({{0, u"SECRET"_s}, {9, u"S1"_s}})}));
        ASSERT_TRUE(writeLines(outside.filePath(u"data.txt"_s), {definitionLine({})}));
        ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(u"OUT"_s)));
        ASSERT_TRUE(QFile::link(u"G1"_s, dir.filePath(u"SAME"_s))); // stays on the card
        ASSERT_TRUE(writeLines(dir.filePath(u"G2/data.txt"_s), {definitionLine({})}));
        ASSERT_TRUE(
            QFile::link(outside.filePath(u"header.txt"_s), dir.filePath(u"G2/header.txt"_s)));
    }

    // Every way the terminal reads a group's definitions must refuse the group.
    void expectRefused(const QString &groupId, const QString &expectedPart)
    {
        SCOPED_TRACE(groupId.toStdString());
        const DocumentCatalogue catalogue(dir.path());
        Session session;
        EntryModel model(session);
        model.state().ScrnID = u"S1"_s;
        // The three read paths are the document list, the screen list, and loading a screen
        // definition into a model; each one must throw.
        const std::function<void()> reads[] = {
            [&] { catalogue.documents(groupId); },
            [&] { catalogue.screens(groupId, u"SECRET"_s); },
            [&] { loadScreenDefinition(model, dir.path(), groupId); },
        };
        for (const auto &read : reads) {
            try {
                read();
                ADD_FAILURE() << "read a group outside the package folder";
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(expectedPart)) << e.message().toStdString();
            }
        }
        // The grid must still lack cell (0,0), so nothing of the outside package reached the
        // model.
        EXPECT_FALSE(model.grid().exists(0, 0));
    }

    QTemporaryDir outside;
};

TEST_F(EscapingCard, GroupIdsThatAreNoFolderNameAreRefused)
{
    const QString besideTheCard = u"../"_s + QFileInfo(outside.path()).fileName();
    // Tried ids: a relative path to the outside package, "..", ".", empty, an absolute path, a
    // path that climbs out through G1, and a backslash form; each must fail with the same
    // folder-name message.
    for (const QString &id : QStringList{besideTheCard, u".."_s, u"."_s, QString(), outside.path(),
                                         u"G1/../../"_s + besideTheCard, u"..\\x"_s})
        expectRefused(id, u"フォルダー名として使えません"_s);
}

TEST_F(EscapingCard, LinksThatLeaveTheCardAreRefusedLinksOnItAreFollowed)
{
    // For links, the message carries the canonical path the link leads to. A linked folder and a
    // linked header file inside a real folder are both caught.
    expectRefused(u"OUT"_s, u"の外 ("_s + QFileInfo(outside.path()).canonicalFilePath());
    expectRefused(u"G2"_s, u"の外 ("_s + QFileInfo(outside.path()).canonicalFilePath());

    const DocumentCatalogue catalogue(dir.path());
    // A link that resolves inside the card is followed and lists G1's document.
    const auto documents = catalogue.documents(u"SAME"_s);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].id, u"DOC1"_s);
}

// The server's side of the catalogue: answers from a table and notes what was asked.
class FakeServerLists final : public DocumentListSource
{
public:
    std::vector<DocumentGroup> groups() override
    {
        // Each method records the question before it may throw, so a failing question still
        // appears in asked.
        asked << u"groups"_s;
        failIfAsked();
        return {{u"G2"_s, u"第二工場"_s}, {u"G1"_s, u"第一工場"_s}};
    }
    std::vector<DocumentEntry> documents(const QString &groupId) override
    {
        asked << u"documents "_s + groupId;
        failIfAsked();
        return {{u"DOC1"_s, u"外観検査"_s, u"1.0"_s, u"2026.1.5"_s}};
    }
    std::vector<ScreenEntry> screens(const QString &documentId) override
    {
        asked << u"screens "_s + documentId;
        failIfAsked();
        return {{u"S1"_s, u"記録"_s}, {u"S2"_s, u"測定"_s}};
    }

    QStringList asked;
    // It is never reset, so every question throws while it stays set.
    QString failure; // thrown by the next question when set

private:
    void failIfAsked() const
    {
        if (!failure.isEmpty())
            throw Error(failure);
    }
};

TEST(ServerCatalogue, ListsComeFromTheServerInItsOrderNotFromTheCard)
{
    // The card folder holds a group of its own: server mode must not list it.
    QTemporaryDir dir;
    // The card holds a group CARD of its own; with a server source given, the catalogue runs in
    // server mode.
    ASSERT_TRUE(writeLines(dir.filePath(u"CARD/header.txt"_s), {u"CARD,カード,1.0"_s}));
    FakeServerLists server;
    const DocumentCatalogue catalogue(dir.path(), server);
    EXPECT_TRUE(catalogue.serverMode());

    const auto groups = catalogue.groups();
    ASSERT_EQ(groups.size(), 2u);
    // The groups keep the server's order, G2 before G1, and are not sorted.
    EXPECT_EQ(groups[0].id + groups[1].id, u"G2G1"_s);
    EXPECT_EQ(groupItemText(groups[0]), u"G2\r\n第二工場"_s);
    ASSERT_EQ(catalogue.documents(u"G1"_s).size(), 1u);
    // The server lists screens by document; the group plays no part.
    const auto screens = catalogue.screens(u"G1"_s, u"DOC1"_s);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].name, u"測定"_s);
    // Exactly one question reaches the server per call, and screens are asked for by document id
    // alone.
    EXPECT_EQ(server.asked, (QStringList{u"groups"_s, u"documents G1"_s, u"screens DOC1"_s}));
}

TEST(ServerCatalogue, AServerFailureReachesTheCallerWithItsMessage)
{
    FakeServerLists server;
    server.failure = u"DOCGRPTB: MySQL サーバーに接続されていません"_s;
    // Every question fails, so each caught message must equal the server's text unchanged.
    const DocumentCatalogue catalogue(u"/nonexistent"_s, server);
    for (const auto &ask : std::vector<std::function<void()>>{
             [&] { catalogue.groups(); }, [&] { catalogue.documents(u"G1"_s); },
             [&] { catalogue.screens(u"G1"_s, u"DOC1"_s); }}) {
        try {
            ask();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), server.failure);
        }
    }
}

} // namespace
