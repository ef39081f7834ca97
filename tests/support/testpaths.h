#pragma once

#include <QString>

namespace velmora::test {

// Paths fixed at build time, so tests run from any folder.
inline QString sourcePath(const QString &relative)
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/") + relative;
}

inline QString binaryPath(const QString &relative)
{
    return QStringLiteral(VELMORA_BINARY_DIR "/") + relative;
}

} // namespace velmora::test
