#pragma once

#include "core/check/finding.h"

#include <QByteArray>

namespace velmora::check {

// Decoding and line ends of a definition file: bytes that are not cp932, UTF-8 saved without a
// byte-order mark (read as cp932, so every non-ASCII character would be garbled), and a file
// that mixes line ends.
void checkEncoding(const QByteArray &bytes, const QString &path, Findings &out);

} // namespace velmora::check
