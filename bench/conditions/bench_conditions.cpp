// Cost of one "if" condition: evaluated by the warm helper process (what the terminal does),
// against the in-process engine the terminal used before (a fresh engine per condition), and an
// in-process engine kept between conditions (the floor: no isolation between conditions). The
// three are measured interleaved, round after round, so that load on the machine hits all alike.
// Back to back, each helper answer waits for the fresh engine the helper makes after the previous
// one; a condition that comes after a pause (as a worker's tap does) finds that engine ready.
#include "conditionengine.h"
#include "core/commands/scriptcondition.h"
#include "support/rounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace velmora;

namespace {

constexpr int kConditions = 200;
constexpr int kPaused = 20;

const QString kScripts[] = {
    QStringLiteral("12>10"),
    QStringLiteral("'OK'=='OK'"),
    QStringLiteral("(1.5+2.25)*2<=10 && 'abc'.length==3"),
};

QString script(int i)
{
    return kScripts[size_t(i) % std::size(kScripts)];
}

int trueCount = 0; // keeps the results alive

void count(const QString &result)
{
    trueCount += result == u"true";
}

double perConditionMs(double totalMs)
{
    return totalMs / kConditions;
}

// Median time of one helper condition that comes after a pause.
double afterPauseMs(ConditionEvaluator &helper)
{
    std::vector<double> times;
    for (int i = 0; i < kPaused; ++i) {
        QThread::msleep(10);
        times.push_back(bench::timeMs([&] { count(helper.evaluate(script(i))); }));
    }
    return bench::median(std::move(times));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ConditionEvaluator helper(kConditionTimeLimit, QStringLiteral(VELMORA_CONDITION_HELPER));

    QElapsedTimer cold;
    cold.start();
    count(helper.evaluate(QStringLiteral("true"))); // starts the helper
    std::printf("helper start and first condition: %.2f ms\n\n", double(cold.nsecsElapsed()) / 1e6);

    std::printf("ms per condition, %d conditions per round\n", kConditions);
    std::printf("%-6s %12s %14s %14s\n", "round", "after pause", "fresh engine", "kept engine");
    QJSEngine kept;
    const auto viaHelper = [&] {
        return perConditionMs(bench::timeMs([&] {
            for (int i = 0; i < kConditions; ++i)
                count(helper.evaluate(script(i)));
        }));
    };
    const auto freshEngine = [&] {
        return perConditionMs(bench::timeMs([&] {
            for (int i = 0; i < kConditions; ++i) {
                QJSEngine engine;
                count(evaluateConditionScript(engine, script(i)).text);
            }
        }));
    };
    const auto keptEngine = [&] {
        return perConditionMs(bench::timeMs([&] {
            for (int i = 0; i < kConditions; ++i)
                count(evaluateConditionScript(kept, script(i)).text);
        }));
    };
    // The helper against a fresh engine per condition, by turns; the kept engine and the helper
    // after a pause are measured in the same rounds.
    int round = 0;
    std::vector<double> keptTimes;
    const bench::Rounds rounds = bench::interleave(viaHelper, [&] {
        const double fresh = freshEngine();
        const double keptMs = keptEngine();
        const double paused = afterPauseMs(helper);
        if (round++ >= bench::kWarmUps)
            keptTimes.push_back(keptMs);
        std::printf("%-6d %12.3f %14.3f %14.3f\n", round, paused, fresh, keptMs);
        return fresh;
    });
    bench::printComparison("warm helper", "fresh engine per condition", "ms", rounds);
    std::printf("%-52s %10.3f ms\n", "kept engine (no isolation)", bench::median(keptTimes));
    if (trueCount == 0)
        std::puts("(no condition read true)");
    bench::printRatioLine(rounds.medianRatio());
    return 0;
}
