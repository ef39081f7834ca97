#pragma once

#include <QFile>
#include <QString>

namespace velmora::test {

// The PORT= line of the env file a server fixture writes; 0 when the file or line is missing.
inline int fixturePort(const QString &envFile)
{
    QFile env(envFile);
    if (!env.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : env.readAll().split('\n')) {
        if (line.startsWith("PORT="))
            return line.mid(5).toInt();
    }
    return 0;
}

} // namespace velmora::test
