/*
 * Opens an .xlsx file through libzip and reads its parts within bounds. The constructor checks the
 * ZIP signature, opens the archive read-only, refuses too many entries or any entry name that
 * isSafeArchiveName rejects, and records the names. contains answers from that list without
 * touching the archive. read decompresses one part in 64 KiB chunks, counting the bytes against a
 * per-part limit and a running whole-archive limit as they arrive.
 */
#include "core/workbook/xlsxarchive.h"

#include "core/common/error.h"

#include <QFile>
#include <QRegularExpression>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

QString refused(const QString &path, const QString &why)
{
    return QStringLiteral("%1: ブックを読めません: %2").arg(path, why);
}

} // namespace

// Rejects empty names, absolute paths, backslashes, NUL characters, drive prefixes such as "C:"
// and any ".." segment. Names with "." or empty segments, such as "a//b", pass.
bool isSafeArchiveName(const QString &name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') ||
        name.contains(QChar(0)) || driveLetter.match(name).hasMatch())
        return false;
    const QStringList segments = name.split(u'/');
    for (const QString &segment : segments) {
        if (segment == u"..")
            return false;
    }
    return true;
}

// The last argument of zip_source_buffer, 1 here, hands the buffer to libzip, which frees it with
// the source, so the bytes are copied into malloc memory that libzip can own. An empty array
// passes null with length 0, and there is nothing to free. If the source cannot be made, the copy
// is freed here.
zip_source *zipSourceOf(zip *archive, const QByteArray &bytes)
{
    void *copy = bytes.isEmpty() ? nullptr : std::malloc(std::size_t(bytes.size()));
    if (copy)
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    zip_source_t *source =
        zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), copy ? 1 : 0);
    if (!source)
        std::free(copy);
    return source;
}

void XlsxArchive::ZipCloser::operator()(zip *archive) const
{
    zip_discard(archive);
}

XlsxArchive::XlsxArchive(const QString &path, ArchiveLimits limits) : m_path(path), m_limits(limits)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        throw Error(refused(path, probe.errorString()));
    // The first four bytes must be the ZIP local file header signature before libzip is tried, so
    // a non-ZIP file gets a message of its own.
    if (probe.read(4) != QByteArray("PK\x03\x04", 4))
        throw Error(refused(path, QStringLiteral("ZIP形式のファイル (.xlsx) ではありません")));
    probe.close();

    int code = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw Error(refused(path, QStringLiteral("壊れたZIPアーカイブです (%1)").arg(why)));
    }
    // From here the archive is owned by m_zip, so every throw below still discards it.
    m_zip.reset(archive);

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > m_limits.maxEntries)
        throw Error(refused(path, QStringLiteral("部品が多すぎます (%1 個、上限 %2 個)")
                                      .arg(count)
                                      .arg(m_limits.maxEntries)));
    for (zip_int64_t i = 0; i < count; ++i) {
        // A name that libzip cannot return becomes empty, and isSafeArchiveName refuses it.
        const char *raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isSafeArchiveName(name))
            throw Error(refused(
                path, QStringLiteral("アーカイブの外を指す部品名 \"%1\" があります").arg(name)));
        m_names << name;
    }
}

XlsxArchive::~XlsxArchive() = default;

bool XlsxArchive::contains(const QString &name) const
{
    return m_names.contains(name);
}

QByteArray XlsxArchive::read(const QString &name)
{
    const QByteArray encoded = name.toUtf8();
    // The part is located by name in the archive itself, not in m_names.
    const zip_int64_t index = zip_name_locate(m_zip.get(), encoded.constData(), 0);
    if (index < 0)
        throw Error(refused(m_path, QStringLiteral("部品 %1 がありません").arg(name)));
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        throw Error(refused(m_path, QStringLiteral("部品 %1 を開けません (%2)")
                                        .arg(name, QString::fromUtf8(zip_strerror(m_zip.get())))));
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            throw Error(
                refused(m_path, QStringLiteral("部品 %1 が壊れています (%2)")
                                    .arg(name, QString::fromUtf8(zip_file_strerror(file.get())))));
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got));
        // m_bytesRead grows over every read on this object, and reading one part twice counts
        // twice, so maxTotalBytes bounds all decompression done through it. The check runs after
        // each chunk, so at most one chunk past a limit is held before the throw.
        m_bytesRead += got;
        if (bytes.size() > m_limits.maxPartBytes || m_bytesRead > m_limits.maxTotalBytes)
            throw Error(refused(m_path, QStringLiteral("展開後の大きさが上限 (部品 %1 MB、全体 %2 "
                                                       "MB) を超えます: %3")
                                            .arg(m_limits.maxPartBytes / (1024 * 1024))
                                            .arg(m_limits.maxTotalBytes / (1024 * 1024))
                                            .arg(name)));
    }
    return bytes;
}

} // namespace velmora
