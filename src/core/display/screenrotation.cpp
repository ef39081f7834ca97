/*
 * Turns the primary X output through the xrandr program. ChangeOrientation reads the display,
 * swaps width and height when the turn changes between odd and even orientations, and applies the
 * new orientation only when it differs from the current one. The xrandr display runs "xrandr
 * --query", parses the primary or else the first connected output, and keeps it, so a later apply
 * rotates that same output by name. read must come before apply: apply with no output kept fails.
 */
#include "core/display/screenrotation.h"

#include "core/common/error.h"

#include <QProcess>
#include <QRegularExpression>

namespace velmora::ScreenRotation {

bool ChangeOrientation(Display &display, std::uint32_t NewOrientation)
{
    std::optional<DisplaySettings> settings = display.read();
    if (!settings)
        return false;
    // Across parities the pixel size swaps: from 0 at 1920x1080 to 1 gives 1080x1920, while from 1
    // to 3 the size stays.
    if ((settings->orientation % 2) != (NewOrientation % 2))
        std::swap(settings->width, settings->height);
    // Already in that orientation: nothing is applied and the result is still true.
    if (settings->orientation == NewOrientation)
        return true;
    settings->orientation = NewOrientation;
    QString error;
    if (!display.apply(*settings, &error))
        throw Error(error);
    return true;
}

namespace {

const QString RotationNames[4] = {QStringLiteral("normal"), QStringLiteral("left"),
                                  QStringLiteral("inverted"), QStringLiteral("right")};

// A rotation word that is missing or unknown reads as the natural orientation (0), so the result
// is always within 0 to 3.
std::uint32_t orientationOf(const QString &rotation)
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (RotationNames[i] == rotation)
            return i;
    }
    return DMDO_DEFAULT;
}

XrandrOutput outputFrom(const QRegularExpressionMatch &m)
{
    XrandrOutput out;
    out.name = m.captured(QStringLiteral("name"));
    out.settings.width = m.captured(QStringLiteral("w")).toInt();
    out.settings.height = m.captured(QStringLiteral("h")).toInt();
    out.settings.orientation = orientationOf(m.captured(QStringLiteral("rotation")));
    const QStringList supported =
        m.captured(QStringLiteral("supported")).split(u' ', Qt::SkipEmptyParts);
    // Index i is true when its rotation name is one of the blank-separated words in the
    // parentheses.
    for (std::uint32_t i = 0; i < 4; ++i)
        out.supports[i] = supported.contains(RotationNames[i]);
    return out;
}

// Waits at most five seconds. Failing to start, timing out, crashing or exiting non-zero sets *ok
// false, and the text is then the trimmed stderr or, when that is empty, QProcess's own error
// text.
QString runXrandr(const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    *ok = process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    if (!*ok) {
        const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return stderrText.isEmpty() ? process.errorString() : stderrText;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class XrandrDisplay final : public Display
{
public:
    std::optional<DisplaySettings> read() override
    {
        bool ok = false;
        const QString text = runXrandr({QStringLiteral("--query")}, &ok);
        if (!ok)
            return std::nullopt;
        m_output = parseXrandrQuery(text);
        // The orientation comes from orientationOf, so it is 0 to 3 and indexes supports within
        // bounds.
        if (!m_output || !m_output->supports[m_output->settings.orientation])
            return std::nullopt; // the output cannot turn at all
        return m_output->settings;
    }

    bool apply(const DisplaySettings &settings, QString *error) override
    {
        // This also keeps the index into RotationNames within its four entries.
        if (!m_output || settings.orientation > DMDO_270) {
            *error = QStringLiteral("画面の向きを変えられません");
            return false;
        }
        bool ok = false;
        const QString text =
            runXrandr({QStringLiteral("--output"), m_output->name, QStringLiteral("--rotate"),
                       RotationNames[settings.orientation]},
                      &ok);
        if (!ok)
            *error = text;
        return ok;
    }

private:
    std::optional<XrandrOutput> m_output;
};

} // namespace

std::optional<XrandrOutput> parseXrandrQuery(const QString &text)
{
    // Compiled once. The rotation word, the reflection words and the parenthesized list are each
    // optional; lines not of the "<name> connected" form are not matched.
    static const QRegularExpression line(
        QStringLiteral(
            R"(^(?<name>\S+) connected (?<primary>primary )?(?<w>\d+)x(?<h>\d+)[+-]\d+[+-]\d+)"
            R"((?: (?<rotation>normal|left|inverted|right))?(?: [XY](?: and Y)? axis)?)"
            R"((?: \((?<supported>[^)]*)\))?)"),
        QRegularExpression::MultilineOption);
    std::optional<XrandrOutput> first;
    auto it = line.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A primary output wins at once; otherwise the first connected one is kept. Text with no
        // connected output gives nothing.
        if (!m.captured(QStringLiteral("primary")).isEmpty())
            return outputFrom(m);
        if (!first)
            first = outputFrom(m);
    }
    return first;
}

std::unique_ptr<Display> xrandrDisplay()
{
    return std::make_unique<XrandrDisplay>();
}

} // namespace velmora::ScreenRotation
