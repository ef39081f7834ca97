#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmora::check {

enum class Severity { Warning, Error };

// One problem of a package, at the place an author has to change.
struct Finding {
    Severity severity = Severity::Error;
    QString file;  // path of header.txt or data.txt (or the package folder)
    int line = 0;  // 1-based; 0 when the problem is the whole file or folder
    QString field; // the field or column name, such as "Format" or "onClick"
    QString message;
};

using Findings = std::vector<Finding>;

// "file:line: field: error: message", the form compilers use, so editors can jump to it.
QString findingText(const Finding &finding);

// The findings as one JSON document: an array of objects with the keys file, line, field,
// severity ("error" or "warning") and message.
QByteArray findingsJson(const Findings &findings);

// Exit status for scripts: 0 clean, 1 warnings only, 2 at least one error.
int exitStatusOf(const Findings &findings);

} // namespace velmora::check
