// "drawimage", "showpdf" and "showchart" on a model and a fake screen: which file reaches the
// screen, where it comes from, and what is refused.

#include "core/commands/mediacommands.h"
#include "core/exchange/httpclient.h"
#include "core/media/downloader.h"
#include "support/qstringprinter.h"
#include "support/tinyhttpserver.h"

#include "commandfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

class MediaCommands : public CommandFixture
{
protected:
    MediaCommands()
    {
        // Each test starts from the package, picture and PDF folders in the temporary folder, the
        // three files the commands look for, and one picture cell @PIC at row 0, column 0.
        QDir folder(dir.path());
        for (const QString &sub : {u"pkg/G001/img"_s, u"image"_s, u"pdf"_s})
            folder.mkpath(sub);
        model.state().extSDpath = dir.filePath(u"pkg/"_s);
        model.state().imageFolder = dir.filePath(u"image/"_s);
        model.state().pdfFolder = dir.filePath(u"pdf/"_s);
        for (const QString &file :
             {u"pkg/G001/img/part.png"_s, u"image/photo1.jpg"_s, u"pkg/G001/manual.pdf"_s})
            touch(file);
        put(0, 0, u"A"_s, u"@PIC"_s);
        port.unexpectedQuestion = nullptr;
    }
    // Writes one byte by default. An ASSERT in a helper returns only from the helper, so a failed
    // open still lets the calling test run on.
    void touch(const QString &relative, const QByteArray &bytes = "x")
    {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The expected paths are compared in cleaned form, with no "." or ".." parts and no doubled
    // separators, so they match the paths the commands report.
    QString at(const QString &relative) { return QDir::cleanPath(dir.filePath(relative)); }
    // "url" sources come from the server's script folder through the terminal's downloader.
    void downloadFrom(const TinyHttpServer &server)
    {
        // The server's script folder: a relative name "img\part.png" is asked for as "GET
        // /vmdb/img/part.png".
        model.state().httpAddress = server.url(u"vmdb/"_s);
        // Without a downloader, a "url" source fails with the no-connection error, as the error
        // cases below show.
        runner.setDownloader(&downloads);
    }
    // The one entry port.pictures should hold after a picture is drawn into @PIC.
    std::vector<std::tuple<int, int, QString>> picture(const QString &relative)
    {
        return {{0, 0, at(relative)}};
    }

    // Members are built in declaration order, so client exists before downloads is handed it.
    HttpClient client;
    Downloader downloads{client};
};

TEST_F(MediaCommands, SourcesAndTargetsOfDrawImage)
{
    // "SD" names the package folder, and backslashes in the name are read as separators.
    run(uR"(drawimage("@PIC","SD","G001\img\part.png"))"_s);
    EXPECT_EQ(port.pictures, picture(u"pkg/G001/img/part.png"_s));
    // "full", and an address that names no cell, open the viewer.
    run(uR"(drawimage("full","c","photo1.jpg");drawimage("@NONE","","G001/img/part.png"))"_s);
    // Both commands opened the viewer, in the order they ran.
    EXPECT_EQ(port.viewed,
              (QStringList{at(u"image/photo1.jpg"_s), at(u"pkg/G001/img/part.png"_s)}));
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

TEST_F(MediaCommands, SourcesThatGiveNoFileAndMissingFilesAreErrors)
{
    struct Case {
        QString line;
        QString says;
    };
    // Only lowercase "url" is a download source. Uppercase "URL", and "c" for a PDF, are refused.
    // A ".." path is refused and quoted as it was written.
    const Case cases[] = {
        {uR"(drawimage("@PIC","URL","part.png"))"_s, u"ソース 'URL'"_s},
        {uR"(drawimage("full","URL","part.png"))"_s, u"ソース 'URL'"_s},
        {uR"(showpdf("c","manual.pdf"))"_s, u"ソース 'c'"_s},
        {uR"(drawimage("@PIC","c","nothere.jpg"))"_s, at(u"image/nothere.jpg"_s)},
        {uR"(drawimage("@PIC","","..\image\photo1.jpg"))"_s, u"..\\image\\photo1.jpg"_s},
        {uR"(showpdf("","../pdf/x.pdf"))"_s, u"../pdf/x.pdf"_s},
        {uR"(drawimage("@PIC","url","img/part.png"))"_s, u"接続がありません"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        port.errors.clear();
        // The trailing rec("after") shows that an error stops the rest of the line: calls must
        // stay empty.
        run(c.line + u";rec(\"after\")"_s);
        // Exactly one error per line, so no case reports twice.
        ASSERT_EQ(port.errors.size(), 1);
        EXPECT_TRUE(port.errors[0].contains(c.says)) << port.errors[0].toStdString();
    }
    EXPECT_TRUE(calls.empty()) << "the line went on after the error";
    EXPECT_TRUE(port.pictures.empty());
    EXPECT_TRUE(port.viewed.isEmpty());
}

TEST_F(MediaCommands, ShowPdfOpensThePackageFile)
{
    // Lowercase "sd" and a mixed "\/" separator still reach the package file.
    run(uR"(showpdf("sd","G001\/manual.pdf"))"_s);
    EXPECT_EQ(port.viewed, QStringList{at(u"pkg/G001/manual.pdf"_s)});
}

// These bodies start with the PNG and PDF file signatures, so a download checked by its content is
// taken as that kind.
const QByteArray kPngBytes("\x89PNG\r\n\x1a\n picture bytes");
const QByteArray kPdfBytes("%PDF-1.4 document bytes");

TEST_F(MediaCommands, UrlSourcesDownloadIntoTheirFolderUnderTheLastSegment)
{
    TinyHttpServer server(TinyHttpServer::answer(200, kPngBytes));
    downloadFrom(server);

    // The file is stored in the picture folder under its last segment, "part.png", and not under
    // "img/".
    run(uR"(drawimage("@PIC","url","img\part.png"))"_s);
    EXPECT_TRUE(server.request().startsWith("GET /vmdb/img/part.png "));
    EXPECT_EQ(port.pictures, picture(u"image/part.png"_s));

    TinyHttpServer pdfServer(TinyHttpServer::answer(200, kPdfBytes));
    // The address now points at the second server, which sends the PDF body.
    model.state().httpAddress = pdfServer.url(u"vmdb/"_s);
    run(uR"(showpdf("url","doc/manual.pdf"))"_s);
    EXPECT_EQ(port.viewed, QStringList{at(u"pdf/manual.pdf"_s)});
    QFile stored(at(u"pdf/manual.pdf"_s));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), kPdfBytes);
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

// What the server sends is opened by the desktop's opener only when it is what the command shows:
// a page, a script or a picture sent for a PDF is refused, stored nowhere, and an older file of
// that name stays.
TEST_F(MediaCommands, UrlSourcesRefuseABodyOfAnotherType)
{
    // The downloader is set once. Each case sets its own server address below.
    runner.setDownloader(&downloads);
    QDir().mkpath(at(u"pdf"_s));
    QFile older(at(u"pdf/manual.pdf"_s));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write(kPdfBytes);
    older.close();
    // Each body is of a different type from what its command shows. The says field is the kind the
    // error must name.
    const struct {
        QByteArray body;
        QString line;
        const char16_t *says;
    } cases[] = {
        {"<html>login</html>", uR"(drawimage("full","url","x.png"))"_s, u"画像"},
        {"#!/bin/sh\nrm -rf ~\n", uR"(drawimage("@PIC","url","run.png"))"_s, u"画像"},
        {kPdfBytes, uR"(drawimage("full","url","doc.png"))"_s, u"画像"},
        {kPngBytes, uR"(showpdf("url","manual.pdf"))"_s, u"PDF"},
        {"[Desktop Entry]\nExec=xterm\n", uR"(showpdf("url","manual.pdf"))"_s, u"PDF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TinyHttpServer server(TinyHttpServer::answer(200, c.body));
        model.state().httpAddress = server.url(u"vmdb/"_s);
        port.errors.clear();
        run(c.line);
        ASSERT_EQ(port.errors.size(), 1);
        EXPECT_TRUE(port.errors[0].contains(QString::fromUtf16(c.says)))
            << port.errors[0].toStdString();
    }
    EXPECT_TRUE(port.viewed.isEmpty());
    EXPECT_TRUE(port.pictures.empty());
    // Only the photo from the fixture is left, so no refused body was written to the picture
    // folder.
    EXPECT_EQ(QDir(at(u"image"_s)).entryList(QDir::Files), QStringList{u"photo1.jpg"_s});
    // The older PDF of the same name still holds its bytes, so the refused download did not
    // overwrite it.
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), kPdfBytes);
}

TEST_F(MediaCommands, ADownloadIsNeverWrittenThroughALinkInThePictureFolder)
{
    TinyHttpServer server(TinyHttpServer::answer(200, "hostile bytes"));
    downloadFrom(server);
    QDir(dir.path()).mkpath(u"outside1"_s);
    // The link target is relative to the link's folder: image/../outside1/pwned.png lies outside
    // the picture folder.
    ASSERT_TRUE(QFile::link(u"../outside1/pwned.png"_s, dir.filePath(u"image/d.png"_s)));

    run(uR"(drawimage("@PIC","url","img/d.png"))"_s);
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(u"シンボリックリンク"_s)) << port.errors[0].toStdString();
    // The link was found before any request was sent.
    EXPECT_TRUE(server.request().isEmpty()); // refused before anything was fetched
    EXPECT_FALSE(QFile::exists(dir.filePath(u"outside1/pwned.png"_s)));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"image/d.png"_s)).isSymLink());
    EXPECT_TRUE(port.pictures.empty());
}

TEST_F(MediaCommands, StoredPhotoOfAPictureCellIsShownInItsEnteredLook)
{
    TCellAttr &cell = model.grid().cell(0, 0);
    cell.ColorEntered = u"#00FF00"_s;
    cell.FontColorEntered = u"#000000"_s;
    cell.cmdID = ENTRY_PICTURE;
    // With a picture entry and an entered look that differs, saving "photo1" draws
    // image/photo1.jpg: the ".jpg" is added and the picture folder is used.
    document.setValue({0, 0}, u"photo1"_s, u"photo1"_s);
    EXPECT_EQ(port.pictures, picture(u"image/photo1.jpg"_s));

    // A photo that is gone is reported; the value is stored all the same.
    document.setValue({0, 0}, u"photo2"_s, u"photo2"_s);
    EXPECT_EQ(cell.Data, u"photo2"_s);
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(at(u"image/photo2.jpg"_s)));

    // Another kind of value, or the normal look, shows no picture.
    port.pictures.clear();
    // A cell that is not a picture entry gets no picture.
    cell.cmdID = ENTRY_ORDINARY;
    document.setValue({0, 0}, u"photo1"_s, u"photo1"_s);
    cell.cmdID = ENTRY_PICTURE;
    // A font colour equal to the background is the normal look, so again no picture is drawn.
    cell.FontColorEntered = cell.ColorEntered;
    document.setValue({0, 0}, u"photo1"_s, u"photo1"_s);
    EXPECT_TRUE(port.pictures.empty());
}

TEST_F(MediaCommands, ChartValuesComeByTagThenValue)
{
    struct Value {
        int tag;
        QString group;
        QString data;
    };
    const Value values[] = {{30, u"W1"_s, u"7"_s},       {5, u"W1"_s, u"12"_s},
                            {20, u"xW1x"_s, u"b"_s},     {20, u"W1"_s, u"A"_s},
                            {8, u"W1"_s, u""_s},         {2, u"W2"_s, u"9"_s},
                            {100000000, u"W1"_s, u"1"_s}};
    // Values start at column 1, which leaves @PIC at column 0 untouched.
    int column = 1;
    for (const Value &v : values) {
        const QString address = u"@V%1"_s.arg(column);
        TCellAttr &cell = put(0, column++, u"N"_s, address, v.data);
        cell.TagID = v.tag;
        cell.CheckBoxGroupID = v.group;
    }
    // W1 values are sorted by tag number: 5→12, 20→A, 20→b, 30→7, 100000000→1. Ties are sorted by
    // value ("A" before "b"). The "xW1x" group counts too. Tag 8 has empty data and is dropped.
    EXPECT_EQ(getChartElemets(model.grid(), u"W1"_s), u"12,A,b,7,1"_s);
    EXPECT_EQ(getChartElemets(model.grid(), u"W2"_s), u"9"_s);
    // An empty group name gives an empty list.
    EXPECT_EQ(getChartElemets(model.grid(), u""_s), u""_s);

    // The data comes from group W1, and labelX from group W2's single value "9". The first number
    // given is the UCL, and max is empty because it was not given.
    run(uR"(showchart("qc","寸法","No","mm","W1","W2","30","5","20"))"_s);
    ASSERT_EQ(port.charts.size(), 1u);
    const ChartInput &chart = port.charts[0];
    EXPECT_EQ(chart.data, u"12,A,b,7,1"_s);
    EXPECT_EQ(chart.labelX, u"9"_s);
    EXPECT_EQ(chart.ucl, u"30"_s);
    EXPECT_EQ(chart.max, u""_s);

    // An empty data group, or too few parameters to name one, gives the message and no chart.
    run(uR"(showchart("qc","t","x","y","W9","W2");showchart("qc","t"))"_s);
    // One message for each of the two showchart calls, and the chart count stays at the earlier
    // one.
    EXPECT_EQ(port.messages,
              QStringList(2, u"データが入力されていません。グラフの描画はできません。"_s));
    EXPECT_EQ(port.charts.size(), 1u);
}

} // namespace
