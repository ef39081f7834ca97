#pragma once

// Dialogs for tests: questions are answered from a queue (No when it is empty) and every text
// is remembered, so a test never waits on a box.

#include "ui/screens/dialogs.h"

#include <QStringList>

#include <deque>

namespace velmora::test {

class RecordingDialogs : public Dialogs
{
public:
    bool askYesNo(QWidget *, const QString &text, const QString &, const QString &) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void message(QWidget *, const QString &text) override { messages << text; }
    void error(QWidget *, const QString &text) override { errors << text; }

    std::deque<bool> answers;
    QStringList questions;
    QStringList messages;
    QStringList errors;
};

} // namespace velmora::test
