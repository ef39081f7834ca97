#include "core/common/inifile.h"

#include "core/common/error.h"
#include "core/common/insidefolder.h"
#include "core/common/textcodec.h"

#include <QFile>
#include <QSaveFile>

namespace velmora {
namespace {

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a key=value line, or an empty text for other lines.
QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || line.trimmed().startsWith(u';'))
        return QString();
    return line.left(eq).trimmed();
}

// A value as the profile routines hand it out: blanks around it dropped, then one pair of
// enclosing quotes (double or single) taken off, so "MYSUSE = ON" and MYSUSE="ON" both read ON.
QString profileValue(const QString &written)
{
    // Blanks and TABs only: an ideographic space at either end is part of the value.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = written.size();
    while (start < end && blank(written[start]))
        ++start;
    while (end > start && blank(written[end - 1]))
        --end;
    const QString value = written.mid(start, end - start);
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

// The byte lines of a file, cut like splitLines: at CR LF, CR or LF. In cp932 and UTF-8 neither
// byte ever stands inside a character, so each line can be kept and decoded on its own.
QList<QByteArray> splitByteLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << bytes.mid(start);
    return lines;
}

bool keepsByteLines(TextEncoding encoding)
{
    return encoding == TextEncoding::Cp932 || encoding == TextEncoding::Utf8WithMark;
}

QString decodeLine(const QByteArray &bytes, TextEncoding encoding)
{
    return encoding == TextEncoding::Cp932 ? decodeCp932(bytes) : QString::fromUtf8(bytes);
}

QByteArray encodeLine(const QString &text, TextEncoding encoding)
{
    return encoding == TextEncoding::Cp932 ? encodeCp932(text) : text.toUtf8();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    load();
}

bool IniFile::load()
{
    m_lines.clear();
    m_rawLines.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    m_encoding = textEncodingOf(bytes);
    m_lineBreak = decodeTextFile(bytes).contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                                                                         : QStringLiteral("\n");
    m_rawLines.clear();
    if (!keepsByteLines(m_encoding)) {
        m_lines = splitLines(decodeTextFile(bytes));
        m_rawLines.resize(m_lines.size());
        return true;
    }
    // Each line keeps its bytes: a line that does not decode cleanly (a stray mark, a byte that
    // is no cp932) is written back exactly as it was unless its own key is written.
    const QByteArray body = m_encoding == TextEncoding::Utf8WithMark ? bytes.mid(3) : bytes;
    for (const QByteArray &line : splitByteLines(body)) {
        m_lines << decodeLine(line, m_encoding);
        m_rawLines.push_back({line, true});
    }
    return true;
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]) &&
            sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype sectionLine) const
{
    qsizetype i = sectionLine + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines[i]))
        ++i;
    return i;
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    const qsizetype start = findSection(section);
    if (start < 0)
        return -1;
    const qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (keyOf(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const qsizetype line = findKey(section, key);
    if (line < 0)
        return defaultValue;
    const QString &text = m_lines[line];
    return profileValue(text.mid(text.indexOf(u'=') + 1));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    const qsizetype start = findSection(section);
    if (start < 0)
        return result;
    const qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        const QString key = keyOf(m_lines[i]);
        if (!key.isEmpty())
            result << key;
    }
    return result;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        // The key keeps the spelling it has in the file; only the value changes.
        QString &text = m_lines[existing];
        text = text.left(text.indexOf(u'=') + 1) + value;
        m_rawLines[size_t(existing)].kept = false;
        return;
    }
    const QString line = key + u'=' + value;
    const qsizetype start = findSection(section);
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), line);
        return;
    }
    // Append after the last non-empty line of the section.
    qsizetype at = sectionEnd(start);
    while (at > start + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    insertLine(at, line);
}

void IniFile::insertLine(qsizetype at, const QString &line)
{
    m_lines.insert(at, line);
    m_rawLines.insert(m_rawLines.begin() + at, RawLine());
}

QByteArray IniFile::encoded() const
{
    if (!keepsByteLines(m_encoding))
        return encodeTextFile(m_lines.join(m_lineBreak) + m_lineBreak, m_encoding);
    QByteArray bytes = encodeTextFile(QString(), m_encoding); // the mark, if the file has one
    const QByteArray lineBreak = encodeLine(m_lineBreak, m_encoding);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const RawLine &raw = m_rawLines[size_t(i)];
        bytes += raw.kept ? raw.bytes : encodeLine(m_lines[i], m_encoding);
        bytes += lineBreak;
    }
    return bytes;
}

bool IniFile::save()
{
    // The atomic save would write wherever a link points, even a link that leads nowhere.
    try {
        requireNotALink(m_path);
    } catch (const Error &e) {
        m_error = e.message();
        return false;
    }
    QSaveFile file(m_path);
    // A writable file in a folder the user may not write (a shared configuration folder) takes
    // no temporary file beside it: it is then written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = encoded();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace velmora
