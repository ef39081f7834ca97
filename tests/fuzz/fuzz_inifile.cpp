// The terminal's configuration file from raw bytes: read as the start-up reads it, then one key
// changed and saved the way the settings screen changes the drive letter, and read again. The
// input's length picks the letter written, so that a seed is a plain configuration file.

#include "core/common/inifile.h"
#include "core/config/terminalconfig.h"
#include "fuzz/fuzzcheck.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace velmora;

namespace {

const QString kSection = QStringLiteral("FireDAC");
const QString kChangedKey = QStringLiteral("SDCARDPATH");

QString iniPath()
{
    static const QTemporaryDir folder;
    return folder.filePath(TerminalConfig::FileName);
}

// Every key of the sections the terminal reads, with its value, except the key that changes.
QHash<QString, QString> untouchedValues(const IniFile &ini)
{
    QHash<QString, QString> values;
    for (const QString &section : {kSection, TerminalConfig::DrivesSection}) {
        for (const QString &key : ini.keys(section)) {
            if (section == kSection && key.compare(kChangedKey, Qt::CaseInsensitive) == 0)
                continue;
            values.insert(section + u'/' + key.toUpper(), ini.readString(section, key));
        }
    }
    return values;
}

void readAsTheTerminal(const QString &path)
{
    const TerminalConfig config = TerminalConfig::read(path);
    config.packageFolder();
    config.databasePath();
    config.imageFolder();
    config.pdfFolder();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = iniPath();
    {
        QFile file(path);
        const QByteArray bytes = fuzz::bytesOf(data, size);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            fuzz::propertyBroken("the fuzz target writes its file", path);
    }
    readAsTheTerminal(path);

    IniFile ini(path);
    const QHash<QString, QString> before = untouchedValues(ini);
    const QString letter(QChar(static_cast<char16_t>(u'A' + size % 26)));
    ini.writeString(kSection, kChangedKey, letter);
    if (!ini.save())
        fuzz::propertyBroken("the file saves", ini.errorString());

    // Saved and read again, the key holds the letter and every other key its value.
    const IniFile again(path);
    if (again.readString(kSection, kChangedKey) != letter)
        fuzz::propertyBroken("the written key reads back", again.readString(kSection, kChangedKey));
    if (untouchedValues(again) != before)
        fuzz::propertyBroken("other keys keep their values", path);
    readAsTheTerminal(path);
    return 0;
}
