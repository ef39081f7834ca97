// "camerapreview" and "drawnote" on a model, a record table and a fake screen: which cell and file
// a photo or note is for, what is stored and shown on saving, and what is refused.

#include "core/commands/commandfixture.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

const QString kNoTarget =
    u"アドレスまたは PhotoIDが登録されていません。コマンドの入力内容を確認してください。"_s;

class PhotoCommands : public CommandFixture
{
protected:
    PhotoCommands()
    {
        QDir(dir.path()).mkpath(u"image"_s);
        model.state().imageFolder = dir.filePath(u"image/"_s);
        put(0, 0, u"M"_s, u"@KEY"_s, u"k1"_s);
        TCellAttr &picture = put(1, 0, u"A"_s, u"@PIC"_s, u"before"_s);
        picture.DataFormatted = u"shown before"_s;
        picture.ColorEntered = u"#FFFFFF"_s; // the entered look that shows stored pictures
        put(1, 1, u"A"_s, u"@NOTE"_s);
        session.Key[0] = u"@KEY"_s;
    }

    QString image(const QString &name) { return QDir::cleanPath(dir.filePath(u"image/"_s + name)); }

    // The stored photo rows as "Address=Dat|DataFmt|ParamId|Param".
    QStringList photoRows()
    {
        SqliteStatement select = db.prepare(
            u"select Address, Dat, DataFmt, ParamId, Param from vmData where Address<>'@KEY' "
            "order by Address"_s);
        QStringList rows;
        while (select.step())
            rows << select.text(0) + u'=' + select.text(1) + u'|' + select.text(2) + u'|' +
                        select.text(3) + u'|' + select.text(4);
        return rows;
    }

    void writeImage(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(u"image/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(PhotoCommands, ThisTakesThePhotoForTheCurrentCellAndStoresItAsAPhotoEntry)
{
    ASSERT_TRUE(model.GetCellInfo(u"@PIC"_s, kNoTag));
    run(uR"(camerapreview("this","P001"))"_s);

    // The fixed ID is kept apart per record: the record key k1 is added to it.
    EXPECT_EQ(port.photos, QStringList{image(u"P001_k1.jpg"_s)});
    const TCellAttr &cell = cellAt(u"@PIC"_s);
    EXPECT_EQ(cell.Data, u"P001_k1"_s);
    EXPECT_EQ(cell.DataFormatted, u"shown before"_s); // left as it was
    EXPECT_EQ(photoRows(), QStringList{u"@PIC=P001_k1|shown before|7|"_s});
    const std::vector<std::tuple<int, int, QString>> shown{{1, 0, image(u"P001_k1.jpg"_s)}};
    EXPECT_EQ(port.pictures, shown);
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

TEST_F(PhotoCommands, WithoutAPhotoIdTheWorkerIsToldAndNoWindowOpens)
{
    model.GetCellInfo(u"@PIC"_s, kNoTag);
    for (const QString &line : {uR"(camerapreview("@PIC",""))"_s, uR"(camerapreview("",""))"_s,
                                uR"(camerapreview("this",""))"_s, uR"(drawnote("@NOTE","",""))"_s,
                                uR"(drawnote("","photo",""))"_s}) {
        SCOPED_TRACE(line.toStdString());
        port.messages.clear();
        run(line);
        EXPECT_EQ(port.messages, QStringList{kNoTarget});
    }
    EXPECT_TRUE(port.photos.isEmpty());
    EXPECT_TRUE(port.notes.empty());
    EXPECT_TRUE(photoRows().isEmpty());
}

TEST_F(PhotoCommands, PhotoIdsThatNameNoFileOfThePictureFolderAreRefused)
{
    struct Case {
        QString line;
        QString says;
    };
    const Case cases[] = {
        {uR"(camerapreview("@PIC","../vm"))"_s, u"'../vm'"_s},
        {uR"(camerapreview("@PIC","sub/P1"))"_s, u"'sub/P1'"_s},
        {uR"(drawnote("@NOTE","","..\P1"))"_s, u"'..\\P1'"_s},
        {uR"(drawnote("@NOTE","",".."))"_s, u"'..'"_s},
        // An address that names no cell keeps the command going, and its empty ID is refused.
        {uR"(camerapreview("@NONE",""))"_s, u"写真 ID ''"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        port.errors.clear();
        run(c.line);
        ASSERT_EQ(port.errors.size(), 1);
        EXPECT_TRUE(port.errors.front().contains(c.says)) << port.errors.front().toStdString();
    }
    EXPECT_TRUE(port.photos.isEmpty());
    EXPECT_TRUE(port.notes.empty());
    EXPECT_EQ(cellAt(u"@PIC"_s).Data, u"before"_s);
}

TEST_F(PhotoCommands, ClosingEitherWindowStoresNothingAndLeavesTheCell)
{
    port.mediaSaved = false;
    run(uR"(camerapreview("@PIC","P001");drawnote("@PIC","photo","N001"))"_s);
    EXPECT_EQ(port.photos.size(), 1);
    EXPECT_EQ(port.notes.size(), 1u);
    EXPECT_EQ(cellAt(u"@PIC"_s).Data, u"before"_s);
    EXPECT_TRUE(photoRows().isEmpty());
    EXPECT_TRUE(port.pictures.empty());
    EXPECT_TRUE(QDir(dir.filePath(u"image"_s)).isEmpty());
}

TEST_F(PhotoCommands, ANoteStartsFromTheCellsPictureWhenItsFileExists)
{
    writeImage(u"before.jpg"_s, "old picture");
    run(uR"(drawnote("@PIC","photo","N001");drawnote("@NOTE","memo","N002"))"_s);
    using Note = std::tuple<QString, QString, QString>;
    const std::vector<Note> expected{
        {image(u"N001_k1.jpg"_s), image(u"before.jpg"_s), u"photo"_s},
        {image(u"N002_k1.jpg"_s), QString(), u"memo"_s}, // an empty cell starts white
    };
    EXPECT_EQ(port.notes, expected);
    EXPECT_EQ(photoRows(),
              (QStringList{u"@NOTE=N002_k1||7|"_s, u"@PIC=N001_k1|shown before|7|"_s}));
    // The next note on the cell starts from the note just saved.
    run(uR"(drawnote("@PIC","","N003"))"_s);
    EXPECT_EQ(std::get<1>(port.notes.back()), image(u"N001_k1.jpg"_s));
}

TEST_F(PhotoCommands, APhotoIdWithoutACellSavesTheFileOnly)
{
    run(uR"(camerapreview("","LOOSE");drawnote("@NONE","","LOOSE2"))"_s);
    EXPECT_EQ(port.photos, QStringList{image(u"LOOSE.jpg"_s)});
    EXPECT_TRUE(QFile::exists(image(u"LOOSE.jpg"_s)));
    EXPECT_TRUE(QFile::exists(image(u"LOOSE2.jpg"_s)));
    EXPECT_TRUE(photoRows().isEmpty());
    EXPECT_TRUE(port.pictures.empty());
    EXPECT_TRUE(port.viewed.isEmpty());
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

TEST_F(PhotoCommands, AReadBringsThePhotoEntryBackAndShowsThePicture)
{
    run(uR"(camerapreview("@PIC","P001"))"_s);
    run(uR"(clear())"_s);
    EXPECT_EQ(cellAt(u"@PIC"_s).Data, QString());
    put(0, 0, u"M"_s, u"@KEY"_s, u"k1"_s);
    port.pictures.clear();

    run(uR"(read())"_s);
    const TCellAttr &cell = cellAt(u"@PIC"_s);
    EXPECT_EQ(cell.Data, u"P001_k1"_s);
    EXPECT_EQ(cell.cmdID, ENTRY_PICTURE);
    const std::vector<std::tuple<int, int, QString>> shown{{1, 0, image(u"P001_k1.jpg"_s)}};
    EXPECT_EQ(port.pictures, shown);
}

// Lot after lot with the same fixed ID: each record has its own file, and reading an older record
// back shows its own photo, not the newest one.
TEST_F(PhotoCommands, AFixedIdKeepsOnePicturePerRecordKey)
{
    const QStringList keys{u"k1"_s, u"k2"_s, u"A_B;1/2"_s};
    for (const QString &key : keys) {
        put(0, 0, u"M"_s, u"@KEY"_s, key);
        run(uR"(camerapreview("@PIC","P001"))"_s);
    }
    const QStringList files{image(u"P001_k1.jpg"_s), image(u"P001_k2.jpg"_s),
                            image(u"P001_A%5FB%3B1%2F2.jpg"_s)};
    EXPECT_EQ(port.photos, files);
    for (const QString &file : files)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

    put(0, 0, u"M"_s, u"@KEY"_s, u"k1"_s);
    port.pictures.clear();
    run(uR"(read())"_s);
    EXPECT_EQ(cellAt(u"@PIC"_s).Data, u"P001_k1"_s);
    const std::vector<std::tuple<int, int, QString>> shown{{1, 0, files[0]}};
    EXPECT_EQ(port.pictures, shown);

    // Without a record key the ID is taken as written.
    session.Key[0].clear();
    run(uR"(camerapreview("@PIC","P001"))"_s);
    EXPECT_EQ(port.photos.last(), image(u"P001.jpg"_s));
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

TEST_F(PhotoCommands, ReferencesInAPhotoIdAreSubstituted)
{
    put(0, 1, u"M"_s, u"@LOT"_s, u"L7"_s);
    run(uR"(camerapreview("@PIC","KS_[@KEY]_[@LOT]");drawnote("@NOTE","","N_[@LOT]"))"_s);
    EXPECT_EQ(port.photos, QStringList{image(u"KS_k1_L7.jpg"_s)});
    EXPECT_EQ(std::get<0>(port.notes.at(0)), image(u"N_L7.jpg"_s));
    EXPECT_EQ(cellAt(u"@PIC"_s).Data, u"KS_k1_L7"_s);

    // An empty value would give every record without it the same file: the ID is empty then.
    put(0, 1, u"M"_s, u"@LOT"_s);
    run(uR"(camerapreview("@PIC","KS_[@LOT]"))"_s);
    EXPECT_EQ(port.messages, QStringList{kNoTarget});
    // A value is no way out of the picture folder.
    put(0, 1, u"M"_s, u"@LOT"_s, u"../x"_s);
    run(uR"(camerapreview("@PIC","KS_[@LOT]"))"_s);
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(u"'KS_../x'"_s)) << port.errors[0].toStdString();
    EXPECT_EQ(port.photos.size(), 1);
}

} // namespace
