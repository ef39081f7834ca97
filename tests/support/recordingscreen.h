#pragma once

#include "entry/screenport.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::test {

// A screen that records what the core shows and answers questions from a script. It knows
// nothing of a test framework, so fuzz targets use it as well as tests.
class RecordingScreen : public ScreenPort
{
public:
    struct Question {
        QString message;
        QString yesCaption;
        QString noCaption;
    };

    void showCellValue(int row, int column) override { shown.emplace_back(row, column); }
    void focusCell(int row, int column) override { focused.emplace_back(row, column); }
    void keyPadShow(bool show) override { keyPad.push_back(show); }
    bool askYesNo(const QString &message, const QString &yesCaption,
                  const QString &noCaption) override
    {
        questions.push_back({message, yesCaption, noCaption});
        if (answers.empty())
            return unscriptedAnswer(message);
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showMessage(const QString &message) override { messages << message; }
    void showError(const QString &message) override { errors << message; }
    void switchToScreen(const QString &scrnID) override { switchedTo << scrnID; }
    void setScreenListEnabled(bool enabled) override { screenListEnabled = enabled; }

    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> focused;
    std::vector<bool> keyPad;
    std::vector<Question> questions;
    std::deque<bool> answers;
    QStringList messages;
    QStringList errors;
    QStringList switchedTo;
    std::optional<bool> screenListEnabled;

protected:
    // The answer to a question the script did not foresee: Yes. A test's port may fail here.
    virtual bool unscriptedAnswer(const QString &message)
    {
        Q_UNUSED(message);
        return true;
    }
};

} // namespace velmora::test
