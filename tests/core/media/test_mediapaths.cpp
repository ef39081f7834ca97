// Where the files of pictures and PDF documents come from, and the paths that are refused
// because they would leave their folder.

#include "core/common/error.h"
#include "core/media/mediapaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Source words are matched case by case as written: "Sd" still selects the SD card and an empty
// word does too, while "URL" and "C" select nothing. "c" selects local pictures, but only for
// pictures; for PDF documents it selects nothing.
TEST(MediaSources, WordsSelectTheirSource)
{
    struct Case {
        QString word;
        MediaSource picture;
        MediaSource pdf;
    };
    const Case cases[] = {
        {u""_s, MediaSource::SdCard, MediaSource::SdCard},
        {u"sd"_s, MediaSource::SdCard, MediaSource::SdCard},
        {u"Sd"_s, MediaSource::SdCard, MediaSource::SdCard},
        {u"url"_s, MediaSource::Server, MediaSource::Server},
        {u"URL"_s, MediaSource::None, MediaSource::None},
        {u"c"_s, MediaSource::LocalPictures, MediaSource::None},
        {u"C"_s, MediaSource::None, MediaSource::None},
        {u"web"_s, MediaSource::None, MediaSource::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(pictureSource(c.word), c.picture);
        EXPECT_EQ(pdfSource(c.word), c.pdf);
    }
}

// Builds root/pkg/G001/img/part.png as the file expected inside the folder and
// root/outside/secret.png as a file outside it. pkg() ends in a slash, as a folder setting may.
class FolderPaths : public ::testing::Test
{
protected:
    FolderPaths()
    {
        QDir(root.path()).mkpath(u"pkg/G001/img"_s);
        QDir(root.path()).mkpath(u"outside"_s);
        touch(u"pkg/G001/img/part.png"_s);
        touch(u"outside/secret.png"_s);
    }
    void touch(const QString &relative)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString pkg() const { return root.filePath(u"pkg/"_s); }

    QTemporaryDir root;
};

TEST_F(FolderPaths, WindowsAndForwardSeparatorsNameTheSameFile)
{
    const QString expected = root.filePath(u"pkg/G001/img/part.png"_s);
    // Backslashes, doubled or mixed separators, a leading backslash and the full path already
    // inside the folder all resolve to the same cleaned path.
    for (const QString &written :
         {u"G001\\img\\part.png"_s, u"G001/img/part.png"_s, u"G001\\/img\\/part.png"_s,
          u"\\G001\\img\\part.png"_s, expected}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(fileInFolder(pkg(), written, u"文書フォルダー"_s), expected);
    }
}

TEST_F(FolderPaths, PathsLeavingTheFolderAreRefused)
{
    // A link inside the folder that points at a sibling folder, used to show that a path through
    // it is refused even though its text stays below G001.
    ASSERT_TRUE(QFile::link(root.filePath(u"outside"_s), root.filePath(u"pkg/G001/link"_s)));
    for (const QString &written :
         {u"../outside/secret.png"_s, u"G001\\..\\..\\outside\\secret.png"_s,
          u"C:\\velmora\\image\\x.png"_s, u"\\\\server\\share\\x.png"_s, u"G001/link/secret.png"_s,
          u""_s}) {
        // The cases are parent steps with either separator, a drive path, a network share path,
        // the link and an empty path. Each must throw, and the message must carry the folder label
        // given as the third argument.
        SCOPED_TRACE(written.toStdString());
        try {
            fileInFolder(pkg(), written, u"文書フォルダー"_s);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"文書フォルダー"_s)) << e.message().toStdString();
        }
    }
    // An absolute path outside is read below the folder, never where it points.
    const QString secret = root.filePath(u"outside/secret.png"_s);
    // An absolute path is not followed: the result starts with the cleaned folder path and a
    // slash, so it lies below the folder.
    EXPECT_TRUE(fileInFolder(pkg(), secret, u"x"_s).startsWith(QDir::cleanPath(pkg()) + u'/'));
}

// Downloads, photos and notes are written through no symbolic link: a link that leads nowhere
// would otherwise take the write to wherever it points, and one that leads inside could still be
// turned elsewhere. Reading through a link that stays inside is fine.
TEST_F(FolderPaths, WrittenFilesNeverGoThroughALink)
{
    const QString image = root.filePath(u"image/"_s);
    QDir(root.path()).mkpath(u"image"_s);
    touch(u"image/real.jpg"_s);
    // Four links are set up: d.png is relative and dangling toward outside, in.jpg points at a
    // real file in the same folder, sub points at the outside folder, and gone leads nowhere.
    ASSERT_TRUE(QFile::link(u"../outside/pwned.png"_s, root.filePath(u"image/d.png"_s)));
    ASSERT_TRUE(QFile::link(root.filePath(u"image/real.jpg"_s), root.filePath(u"image/in.jpg"_s)));
    ASSERT_TRUE(QFile::link(root.filePath(u"outside"_s), root.filePath(u"image/sub"_s)));
    ASSERT_TRUE(QFile::link(u"nowhere"_s, root.filePath(u"image/gone"_s)));
    // Writing is refused for all four, even in.jpg, whose target stays inside. The message must
    // carry the link wording.
    for (const QString &written : {u"d.png"_s, u"in.jpg"_s, u"sub/new.png"_s, u"gone/new.png"_s}) {
        SCOPED_TRACE(written.toStdString());
        try {
            writableFileInFolder(image, written, u"画像フォルダー"_s);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"シンボリックリンク"_s)) << e.message().toStdString();
        }
    }
    ASSERT_TRUE(QFile::link(u"../outside/pwned.jpg"_s, root.filePath(u"image/P1.jpg"_s)));
    // photoFile adds the .jpg ending. P1.jpg is a link, so it throws; P2.jpg does not exist yet,
    // so its plain path comes back.
    EXPECT_THROW(photoFile(image, u"P1"_s), Error);
    EXPECT_EQ(photoFile(image, u"P2"_s), root.filePath(u"image/P2.jpg"_s));
    EXPECT_EQ(writableFileInFolder(image, u"real.jpg"_s, u"x"_s),
              root.filePath(u"image/real.jpg"_s));
    // Reading through a link that stays inside returns the link's own path, not the file it
    // resolves to.
    EXPECT_EQ(fileInFolder(image, u"in.jpg"_s, u"x"_s), root.filePath(u"image/in.jpg"_s));
    // No refused write created the file the dangling link points at.
    EXPECT_FALSE(QFile::exists(root.filePath(u"outside/pwned.png"_s)));
}

TEST(ServerFiles, AddressAndStoredName)
{
    const QString http = u"http://host/vmdb/"_s;
    // Backslashes in the server-side path become slashes when it is joined to the base address.
    EXPECT_EQ(serverFileUrl(http, u"img\\part.png"_s), u"http://host/vmdb/img/part.png"_s);
    EXPECT_EQ(downloadFileName(u"http://host/vmdb/img/part.png?v=2"_s), u"part.png"_s);
    // The stored name is the last path segment, without the query and percent-decoded.
    EXPECT_EQ(downloadFileName(u"http://host/vmdb/img/%E9%83%A8%E5%93%81.png"_s), u"部品.png"_s);
    // Parent steps are refused whether written with slashes, backslashes or percent-encoded dots.
    for (const QString &path : {u"../secret.php"_s, u"img/..\\..\\x.png"_s, u"%2e%2e/x.png"_s}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(serverFileUrl(http, path), Error);
    }
    // A name is refused when the address ends in a slash, in a dot segment, in an encoded parent
    // step, or in a segment holding encoded backslashes around a parent step.
    for (const QString &url :
         {u"http://host/vmdb/"_s, u"http://host/vmdb/img/."_s, u"http://host/vmdb/img/%2E%2E"_s,
          u"http://host/vmdb/a%5C..%5Cb"_s}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_THROW(downloadFileName(url), Error);
    }
}

} // namespace
