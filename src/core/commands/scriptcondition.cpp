/*
 * Evaluates condition scripts in a separate helper process, writing framed requests to its input
 * and reading framed answers from its output. ConditionEvaluator starts the helper on the first
 * evaluate and keeps it for later conditions. On a protocol failure, crash or timeout it kills the
 * helper, so the next evaluate starts a fresh one. awaitAnswer gathers output into m_received
 * until one whole frame arrives, and evaluate decodes that frame into a value or a thrown Error.
 */
#include "core/commands/scriptcondition.h"

#include "core/common/error.h"
#include "core/conditionprotocol/conditionprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace velmora {
namespace {

const QString kBadAnswer = QStringLiteral("条件式の評価プログラムの応答が不正です。");
constexpr qsizetype kShownScriptLength = 200;
constexpr int kStartTimeoutMs = 5000;
constexpr int kReapTimeoutMs = 1000;

// The condition as the author sees it in a message, cut when a typed value made it long.
QString shownScript(const QString &script)
{
    if (script.size() <= kShownScriptLength)
        return script;
    return script.left(kShownScriptLength) + QStringLiteral("…");
}

QString withScript(const QString &message, const QString &script)
{
    return message + QStringLiteral("\n\n") + shownScript(script);
}

} // namespace

QString conditionHelperPath()
{
    // Without a QCoreApplication the default stays empty, so only the VELMORA_CONDITION_HELPER
    // variable can name a helper.
    QString beside;
    if (QCoreApplication::instance()) {
        beside = QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-condition");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    // A program with no helper beside it (a test or benchmark of the build tree) is told where
    // one is; without that, the first condition's error names the place the helper belongs.
    return qEnvironmentVariable("VELMORA_CONDITION_HELPER", beside);
}

ConditionEvaluator::ConditionEvaluator(std::chrono::milliseconds timeLimit, QString helperPath)
    : m_timeLimit(timeLimit), m_helperPath(std::move(helperPath))
{}

ConditionEvaluator::~ConditionEvaluator()
{
    stopHelper();
}

void ConditionEvaluator::startHelper()
{
    m_helper = std::make_unique<QProcess>();
    m_helper->setProgram(m_helperPath);
    // The helper's stderr goes straight to this process's stderr, so only stdout carries answer
    // frames.
    m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_helper->start();
    if (!m_helper->waitForStarted(kStartTimeoutMs)) {
        const QString reason = m_helper->errorString();
        stopHelper();
        throw Error(QStringLiteral("条件式を評価するプログラムを起動できません。\n\n") +
                    m_helperPath + QStringLiteral("\n") + reason);
    }
}

void ConditionEvaluator::stopHelper()
{
    if (!m_helper)
        return;
    if (m_helper->state() != QProcess::NotRunning) {
        m_helper->kill();
        m_helper->waitForFinished(kReapTimeoutMs);
    }
    m_helper.reset();
    // Buffered bytes of the old helper are dropped so they are never read as the start of a new
    // answer.
    m_received.clear();
}

void ConditionEvaluator::failWith(const QString &message)
{
    stopHelper(); // the next condition starts a fresh helper
    throw Error(message);
}

QByteArray ConditionEvaluator::awaitAnswer(const QString &script)
{
    const QDeadlineTimer deadline(m_timeLimit);
    for (;;) {
        m_received += m_helper->readAllStandardOutput();
        // Once four bytes are buffered, a header that frameLength refuses fails at once instead of
        // waiting out the deadline.
        if (m_received.size() >= 4 && !frameLength(m_received.constData()))
            failWith(withScript(kBadAnswer, script));
        if (std::optional<QByteArray> payload = takeFrame(m_received))
            return *payload;
        // Exit is tested only after the frame check, so an answer written just before the helper
        // ended is still used.
        if (m_helper->state() == QProcess::NotRunning)
            failWith(withScript(QStringLiteral("条件式の評価が異常終了しました。メモリを使いすぎた"
                                               "可能性があります。"),
                                script));
        if (deadline.hasExpired())
            failWith(withScript(
                QStringLiteral("条件式の評価が制限時間内に終わらないため中止しました。"), script));
        // The wait is bounded by the time left, so the loop checks the deadline again no later
        // than when it passes.
        m_helper->waitForReadyRead(int(deadline.remainingTime()));
    }
}

QString ConditionEvaluator::evaluate(const QString &script)
{
    // A helper that died since the last condition (or was never started) is started now.
    if (!m_helper || m_helper->state() == QProcess::NotRunning || m_helper->waitForFinished(0)) {
        stopHelper();
        startHelper();
    }
    m_helper->write(encodeFrame(script.toUtf8()));
    const std::optional<ConditionAnswer> answer = decodeAnswer(awaitAnswer(script));
    if (!answer)
        failWith(withScript(kBadAnswer, script));
    switch (answer->kind) {
    case AnswerKind::Value:
        return answer->text;
    // A script error or a non-primitive result throws without stopping the helper, which stays in
    // use for the next condition.
    case AnswerKind::ScriptError:
        throw Error(answer->text);
    case AnswerKind::NotPrimitive:
        throw Error(withScript(QStringLiteral("条件式の結果が真偽値・数値・文字列のいずれでもあり"
                                              "ません（") +
                                   answer->text + QStringLiteral("）。"),
                               script));
    }
    // Reached only for an answer kind outside the three cases above.
    failWith(withScript(kBadAnswer, script));
}

} // namespace velmora
