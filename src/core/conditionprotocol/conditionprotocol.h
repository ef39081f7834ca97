#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// The exchange between the terminal and its condition helper over the helper's stdin and
// stdout. Every message is a frame: a four-byte big-endian length, then that many bytes. A
// request frame holds the script as UTF-8; an answer frame holds one kind byte and then the
// text as UTF-8.

enum class AnswerKind : char {
    Value = 'v',        // the result, a boolean, number or string, as text
    ScriptError = 'e',  // the script failed; the text is the engine's message
    NotPrimitive = 'o', // the result was no boolean, number or string; the text names its type
};

struct ConditionAnswer {
    AnswerKind kind = AnswerKind::Value;
    QString text;
};

// Frames larger than this are refused: no honest request or answer comes near it.
inline constexpr quint32 kMaxConditionFrame = 16u << 20;

// Whether the helper bounds its address space. AddressSanitizer reserves terabytes of address
// space for its shadow memory, so a checked build of the helper could not start under the limit:
// it keeps the time limit only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kHelperLimitsMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kHelperLimitsMemory = false;
#else
inline constexpr bool kHelperLimitsMemory = true;
#endif
#else
inline constexpr bool kHelperLimitsMemory = true;
#endif

QByteArray encodeFrame(const QByteArray &payload);
// The payload of a frame whose four-byte header is given; nullopt when the header is too large.
std::optional<quint32> frameLength(const char header[4]);
// Removes the first complete frame from the front of buffer and returns its payload; nullopt
// while the frame is still incomplete.
std::optional<QByteArray> takeFrame(QByteArray &buffer);

QByteArray encodeAnswer(const ConditionAnswer &answer);
// nullopt for a payload that is no answer.
std::optional<ConditionAnswer> decodeAnswer(const QByteArray &payload);

} // namespace velmora
