/*
 * Turns findings into output for people and scripts: a compiler-style line of text for each
 * finding, one indented JSON array of all of them, and an exit status that ranks errors above
 * warnings.
 */
#include "core/check/finding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmora::check {
namespace {

QString severityName(Severity severity)
{
    return severity == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

} // namespace

QString findingText(const Finding &finding)
{
    QString place = finding.file;
    if (finding.line > 0)
        place += u':' + QString::number(finding.line);
    // An empty field leaves no gap. For example, {Error, "data.txt", 12, "Row", "bad"} gives
    // "data.txt:12: Row: error: bad".
    const QString field =
        finding.field.isEmpty() ? QString() : finding.field + QStringLiteral(": ");
    return QStringLiteral("%1: %2%3: %4")
        .arg(place, field, severityName(finding.severity), finding.message);
}

QByteArray findingsJson(const Findings &findings)
{
    QJsonArray array;
    for (const Finding &f : findings) {
        array.append(QJsonObject{{QStringLiteral("file"), f.file},
                                 {QStringLiteral("line"), f.line},
                                 {QStringLiteral("field"), f.field},
                                 {QStringLiteral("severity"), severityName(f.severity)},
                                 {QStringLiteral("message"), f.message}});
    }
    // Every key is written for each finding, even an empty field or a line of 0.
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

int exitStatusOf(const Findings &findings)
{
    const auto isError = [](const Finding &f) { return f.severity == Severity::Error; };
    // A single error gives 2, however many warnings there are.
    if (std::any_of(findings.begin(), findings.end(), isError))
        return 2;
    return findings.empty() ? 0 : 1;
}

} // namespace velmora::check
