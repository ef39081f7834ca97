#include "core/common/inifile.h"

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

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    load();
}

bool IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    m_encoding = textEncodingOf(bytes);
    const QString text = decodeTextFile(bytes);
    m_lineBreak =
        text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_lines = splitLines(text);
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
    return text.mid(text.indexOf(u'=') + 1);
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
        return;
    }
    const QString line = key + u'=' + value;
    const qsizetype start = findSection(section);
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << (u'[' + section + u']') << line;
        return;
    }
    // Append after the last non-empty line of the section.
    qsizetype at = sectionEnd(start);
    while (at > start + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

bool IniFile::save()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = encodeTextFile(m_lines.join(m_lineBreak) + m_lineBreak, m_encoding);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace velmora
