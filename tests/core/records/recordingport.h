/*
 * A ScreenPort that remembers which cells were shown, the last focused cell and the last key pad
 * state; it declines every yes/no question and ignores everything else.
 */
#pragma once

#include "core/model/screenport.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace velmora::test {

// A screen that only remembers what it was asked to do.
class RecordingPort : public ScreenPort
{
public:
    void showCellValue(int row, int column) override { shown.append({row, column}); }
    void focusCell(int row, int column) override { focused = QPair<int, int>(row, column); }
    void keyPadShow(bool show) override { keyPad = show; }
    // Always declines, so every confirmation the code asks for is refused.
    bool askYesNo(const QString &, const QString &, const QString &) override { return false; }
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    void switchToScreen(const QString &) override {}
    void setScreenListEnabled(bool) override {}

    // Every showCellValue call in order, repeats kept.
    QList<QPair<int, int>> shown;
    // Only the latest focus; empty until focusCell is called.
    std::optional<QPair<int, int>> focused;
    // Empty when keyPadShow was never called.
    std::optional<bool> keyPad;
};

} // namespace velmora::test
