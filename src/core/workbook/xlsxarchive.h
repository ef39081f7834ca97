#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct zip;
struct zip_source;

namespace velmora {

// Bounds on what a workbook may unpack to. A part is read in pieces and the read stops once a
// bound is passed, so a ZIP bomb (a small archive that inflates to gigabytes) costs no more than
// the bound, whatever sizes the archive's directory claims.
struct ArchiveLimits {
    qint64 maxPartBytes = 64LL * 1024 * 1024;
    qint64 maxTotalBytes = 256LL * 1024 * 1024;
    int maxEntries = 10000;
};

// A workbook's ZIP archive, read through libzip. Entry names that could leave the archive when
// unpacked (absolute, "..", a backslash or a drive letter) make the whole workbook refused.
// Throws velmora::Error with a message that names the file.
class XlsxArchive
{
public:
    explicit XlsxArchive(const QString &path, ArchiveLimits limits = {});
    ~XlsxArchive();
    XlsxArchive(const XlsxArchive &) = delete;
    XlsxArchive &operator=(const XlsxArchive &) = delete;

    bool contains(const QString &name) const;
    // The whole part; throws when it is missing or passes a bound.
    QByteArray read(const QString &name);
    QStringList names() const { return m_names; }
    const QString &path() const { return m_path; }

private:
    struct ZipCloser {
        void operator()(zip *archive) const;
    };
    QString m_path;
    ArchiveLimits m_limits;
    std::unique_ptr<zip, ZipCloser> m_zip;
    QStringList m_names;
    qint64 m_bytesRead = 0;
};

// A libzip source holding a copy of `bytes`, which libzip frees once the archive is written (an
// empty part holds no buffer); null when libzip refuses it.
zip_source *zipSourceOf(zip *archive, const QByteArray &bytes);

// True for an entry name that stays inside the archive's folder when unpacked.
bool isSafeArchiveName(const QString &name);

} // namespace velmora
