#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// One non-empty line of a definition file with its 1-based line number.
struct DefinitionLine {
    int number = 0;
    QString text;
};

// A definition file read whole: header.txt or data.txt of a package folder.
struct DefinitionFile {
    QString path;
    std::vector<DefinitionLine> lines;

    // Reads and decodes the file (UTF-8 or UTF-16 by byte-order mark, otherwise cp932) and
    // cuts it into lines at CR LF, LF or CR; empty lines are skipped. A file that cannot be
    // opened throws velmora::Error naming it.
    static DefinitionFile read(const QString &path);
};

// Error text that points an author at a place in a definition file.
QString definitionErrorText(const QString &path, int line, const QString &what);

// Header line: TAB-separated fields, each normally in double quotes (the list rule with TAB).
QStringList splitHeaderLine(const QString &line);

// Cell definition line: the first and last characters are dropped, every quote-TAB-quote
// becomes "~", and the text is cut at every "~". Fields are taken unchanged.
QStringList splitDefinitionLine(const QString &line);

} // namespace velmora
