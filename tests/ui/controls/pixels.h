/*
 * Pixel helpers for widget tests. shot renders a widget into an RGB32 image, isDark sorts one
 * pixel by its grey level, and inkRows and inkColumns scan a band of that image for the first and
 * last row or column holding any dark pixel. Tests use them to measure where text or lines were
 * drawn without knowing the font.
 */
#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <optional>

namespace velmora::test {

// What the widget shows, as an image of its own pixels.
inline QImage shot(QWidget &widget)
{
    // A hidden widget is shown and events are processed first, so it is laid out and polished
    // before the grab. A visible widget is grabbed as it is.
    if (!widget.isVisible()) {
        widget.show();
        QApplication::processEvents();
    }
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool isDark(const QImage &image, int x, int y)
{
    // qGray gives 0 to 255, so dark means the lower half of that range.
    return qGray(image.pixel(x, y)) < 128;
}

// First and last rows (or columns) inside [from, to) holding a dark pixel.
struct InkSpan {
    int first = -1;
    int last = -1;
};

inline std::optional<InkSpan> inkRows(const QImage &image, int fromX, int toX)
{
    InkSpan span;
    for (int y = 0; y < image.height(); ++y) {
        // One dark pixel is enough for a row to count, hence the break. The caller must keep fromX
        // and toX inside the image width.
        for (int x = fromX; x < toX; ++x) {
            if (isDark(image, x, y)) {
                if (span.first < 0)
                    span.first = y;
                span.last = y;
                break;
            }
        }
    }
    // No dark pixel anywhere in the band gives nullopt rather than a span of -1.
    if (span.first < 0)
        return std::nullopt;
    return span;
}

inline std::optional<InkSpan> inkColumns(const QImage &image, int fromY, int toY)
{
    InkSpan span;
    for (int x = 0; x < image.width(); ++x) {
        // This mirrors inkRows with the axes swapped. fromY and toY must lie inside the image
        // height.
        for (int y = fromY; y < toY; ++y) {
            if (isDark(image, x, y)) {
                if (span.first < 0)
                    span.first = x;
                span.last = x;
                break;
            }
        }
    }
    if (span.first < 0)
        return std::nullopt;
    return span;
}

} // namespace velmora::test
