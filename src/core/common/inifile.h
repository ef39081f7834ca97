#pragma once

#include "core/common/textcodec.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// A small INI file in the Windows manner: [Section] lines and key=value lines, section and key
// names matched without regard to case; a value is read without the blanks around it and without
// one pair of enclosing quotes, as the platform's profile routines read it (no escapes).
// Writing a key keeps every other line, comment and order of the file as it was.
// The file is read as the package files are (a byte-order mark picks UTF-8 or UTF-16, otherwise
// it is cp932, as the terminals keep it) and written back in the encoding and with the line breaks
// it came in, so saving one key never damages the other lines. A new file is cp932 with LF breaks.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Reads the file anew; a missing file reads as empty. Returns false when it exists but
    // cannot be read.
    bool load();

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;

    // Changes the key in memory; save() writes it.
    void writeString(const QString &section, const QString &key, const QString &value);

    // Writes the whole file atomically, or in place when its folder takes no new file but the
    // file itself is writable. Returns false and sets errorString() on failure.
    bool save();
    const QString &errorString() const { return m_error; }

private:
    qsizetype findSection(const QString &section) const;
    qsizetype sectionEnd(qsizetype sectionLine) const;
    qsizetype findKey(const QString &section, const QString &key) const;
    void insertLine(qsizetype at, const QString &line);
    QByteArray encoded() const;

    QString m_path;
    QStringList m_lines;
    // The bytes each line was read from; not kept for a line written since (and in UTF-16 files).
    struct RawLine {
        QByteArray bytes;
        bool kept = false;
    };
    std::vector<RawLine> m_rawLines;
    TextEncoding m_encoding = TextEncoding::Cp932;
    QString m_lineBreak = QStringLiteral("\n");
    QString m_error;
};

} // namespace velmora
