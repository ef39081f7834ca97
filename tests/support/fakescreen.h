#pragma once

// The one fake of the screen interface: it remembers everything the core shows and answers
// questions from a queue, so no test ever waits on a box. Core tests use it as the ScreenPort;
// screen tests hand it to the screens as their Dialogs; fuzz targets use it too, so it knows
// nothing of a test framework.

#include "core/common/error.h"
#include "core/model/entrymodel.h"
#include "core/screen/screenport.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora::test {

class FakeScreen : public ScreenPort, public Dialogs
{
public:
    using Place = std::pair<int, int>;
    struct Question {
        QString title; // empty for a plain Yes/No question
        QString message;
        QString yesCaption;
        QString noCaption;
    };

    FakeScreen() = default;
    // With a model, a shown value also notes the cell's "Data|DataFormatted".
    explicit FakeScreen(const EntryModel &shownModel) : m_model(&shownModel) {}
    void watch(const EntryModel &shownModel) { m_model = &shownModel; }

    Dialogs &dialogs() override { return *this; }

    // Dialogs
    // Answered from yesNoAnswers while it holds any (a box closed without a button, too), else
    // from answers.
    QuestionAnswer askYesNo(const QString &message, const QString &yesCaption,
                            const QString &noCaption) override
    {
        if (!yesNoAnswers.empty()) {
            questions.push_back({QString(), message, yesCaption, noCaption});
            const QuestionAnswer next = yesNoAnswers.front();
            yesNoAnswers.pop_front();
            return next;
        }
        return ask({QString(), message, yesCaption, noCaption}) ? QuestionAnswer::Yes
                                                                : QuestionAnswer::No;
    }
    bool askWarning(const QString &title, const QString &message) override
    {
        return ask({title, message, QString(), QString()});
    }
    void showMessage(const QString &message) override
    {
        messages << message;
        messageTitles << QString();
    }
    void showInformation(const QString &title, const QString &message) override
    {
        messages << message;
        messageTitles << title;
    }
    void showError(const QString &message) override { errors << message; }
    Acceptance askAcceptance(const QString &message) override
    {
        acceptanceQuestions << message;
        if (acceptances.empty()) {
            if (unexpectedQuestion)
                unexpectedQuestion(message);
            return Acceptance::Closed;
        }
        const Acceptance next = acceptances.front();
        acceptances.pop_front();
        return next;
    }
    ApprovalAnswer runApproval(const ApprovalRequest &request) override
    {
        approvals.push_back(request);
        if (!approve) {
            if (unexpectedQuestion)
                unexpectedQuestion(request.message);
            return {};
        }
        return approve(request);
    }

    // ScreenPort
    void cellValueChanged(int row, int column, ValueView view) override
    {
        changed.emplace_back(row, column);
        if (view != ValueView::Show)
            return;
        shown.emplace_back(row, column);
        if (m_model) {
            const TCellAttr &cell = m_model->grid().at(row, column);
            shownData << cell.Data + QStringLiteral("|") + cell.DataFormatted;
        }
    }
    void showEditText(int row, int column, const QString &text) override
    {
        editTexts.emplace_back(row, column, text);
    }
    void setCellChecked(int row, int column, bool on) override
    {
        checked.emplace_back(row, column, on);
    }
    void setCellColors(int row, int column, const ColorPair &pair) override
    {
        colors.emplace_back(row, column, pair);
    }
    void flashCell(int row, int column, const ColorPair &, const ColorPair &) override
    {
        flashed.emplace_back(row, column);
    }
    void setListItems(int row, int column, const QStringList &items) override
    {
        listItems.emplace_back(row, column, items);
    }
    void focusCell(int row, int column) override { focused.emplace_back(row, column); }
    void showKeyPad(bool show) override { keyPad.push_back(show); }
    void showKeyFaces(const QString &cellType, const QString &params, int page) override
    {
        keyFaces.emplace_back(cellType, params, page);
    }
    void showDescription(const QString &text) override { descriptions << text; }
    void showEntryBuffer(const QString &text) override { buffers << text; }
    void switchToScreen(const QString &scrnID) override { switchedTo << scrnID; }
    void leaveScreen() override { ++left; }
    void setScreenListEnabled(bool enabled) override { screenListEnabled = enabled; }
    void lockScreen() override { ++locked; }
    void showCellPicture(int row, int column, const QString &file) override
    {
        pictures.emplace_back(row, column, file);
    }
    void openInViewer(const QString &file) override { viewed << file; }
    void showChart(const ChartInput &chart) override { charts.push_back(chart); }
    bool takePhoto(const QString &file) override
    {
        photos << file;
        return saveMedia(file);
    }
    bool drawNote(const QString &file, const QString &startPicture, const QString &mode) override
    {
        notes.emplace_back(file, startPicture, mode);
        return saveMedia(file);
    }

    // The last colours set on a cell, if any.
    std::optional<ColorPair> lastColors(int row, int column) const
    {
        for (auto it = colors.rbegin(); it != colors.rend(); ++it) {
            if (std::get<0>(*it) == row && std::get<1>(*it) == column)
                return std::get<2>(*it);
        }
        return std::nullopt;
    }

    // Answers to the next questions, in order; once they are used up, `answer`, and
    // `unexpectedQuestion` (when set) hears of it: a test may fail there.
    std::deque<bool> answers;
    bool answer = false;
    std::function<void(const QString &message)> unexpectedQuestion;

    // Answers to the next Yes/No questions (askYesNo) before `answers` is asked.
    std::deque<QuestionAnswer> yesNoAnswers;

    // Answers to the acceptance questions in order; once used up the box counts as closed.
    std::deque<Acceptance> acceptances;
    // Plays the approval dialog (it may call the request's authenticate); unset, the dialog
    // counts as cancelled and `unexpectedQuestion` hears of it.
    std::function<ApprovalAnswer(const ApprovalRequest &)> approve;

    std::vector<Question> questions;
    QStringList acceptanceQuestions;
    std::vector<ApprovalRequest> approvals;
    int locked = 0; // screen locks
    QStringList messages;
    QStringList messageTitles; // the caption of each message, empty for an uncaptioned one
    QStringList errors;
    std::vector<Place> changed; // every value written, shown or not
    std::vector<Place> shown;   // the values the screen was to show
    QStringList shownData;
    std::vector<std::tuple<int, int, QString>> editTexts;
    std::vector<std::tuple<int, int, bool>> checked;
    std::vector<std::tuple<int, int, ColorPair>> colors;
    std::vector<Place> flashed;
    std::vector<std::tuple<int, int, QStringList>> listItems;
    std::vector<Place> focused;
    std::vector<bool> keyPad;
    std::vector<std::tuple<QString, QString, int>> keyFaces;
    QStringList descriptions;
    QStringList buffers;
    QStringList switchedTo;
    int left = 0;
    std::optional<bool> screenListEnabled;
    std::vector<std::tuple<int, int, QString>> pictures; // cell and file of each picture shown
    QStringList viewed;                                  // files opened in the viewer
    std::vector<ChartInput> charts;
    // The camera and note windows: each call, and what the worker does there. With `mediaSaved`
    // the window "saves" `mediaBytes` into its file; otherwise it is closed with nothing saved.
    QStringList photos;                                       // file of each camera window
    std::vector<std::tuple<QString, QString, QString>> notes; // file, start picture, mode
    bool mediaSaved = true;
    QByteArray mediaBytes = QByteArrayLiteral("jpeg");

private:
    bool saveMedia(const QString &file) const
    {
        if (!mediaSaved)
            return false;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(mediaBytes) != mediaBytes.size())
            throw Error(QStringLiteral("cannot write %1").arg(file));
        return true;
    }

    bool ask(const Question &question)
    {
        questions.push_back(question);
        if (answers.empty()) {
            if (unexpectedQuestion)
                unexpectedQuestion(question.message);
            return answer;
        }
        const bool next = answers.front();
        answers.pop_front();
        return next;
    }

    const EntryModel *m_model = nullptr;
};

} // namespace velmora::test
