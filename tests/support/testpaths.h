#pragma once

#include <QString>

namespace velmora::test {

// Fixture files, fixed at build time so tests run from any folder.
inline QString dataPath(const QString &relative)
{
    return QStringLiteral(VELMORA_TEST_DATA "/") + relative;
}

inline QString sourcePath(const QString &relative)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/") + relative;
}

inline QString binaryPath(const QString &relative)
{
    return QStringLiteral(VELMORA_BINARY_DIR "/") + relative;
}

} // namespace velmora::test
