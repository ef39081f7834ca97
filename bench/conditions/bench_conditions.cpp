// Cost of one "if" condition: evaluated by the warm helper process (what the terminal does),
// against the in-process engine the terminal used before (a fresh engine per condition), and an
// in-process engine kept between conditions (the floor: no isolation between conditions). The
// three are measured interleaved, round after round, so that load on the machine hits all alike.
// Back to back, each helper answer waits for the fresh engine the helper makes after the previous
// one; a condition that comes after a pause (as a worker's tap does) finds that engine ready.
#include "core/commands/scriptcondition.h"
#include "conditionengine.h"
#include "support/timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace velmora;

namespace {

constexpr int kConditions = 200;
constexpr int kRuns = 5;
constexpr int kRounds = 4;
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
        times.push_back(bench::medianMs([&] { count(helper.evaluate(script(i))); }, 1));
    }
    return bench::median(std::move(times));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ConditionEvaluator helper;

    QElapsedTimer cold;
    cold.start();
    count(helper.evaluate(QStringLiteral("true"))); // starts the helper
    std::printf("helper start and first condition: %.2f ms\n\n", double(cold.nsecsElapsed()) / 1e6);

    std::printf("ms per condition, median of %d runs of %d conditions\n", kRuns, kConditions);
    std::printf("%-6s %12s %12s %14s %14s %10s %12s %10s\n", "round", "warm helper", "after pause",
                "fresh engine", "kept engine", "vs fresh", "pause/fresh", "vs kept");
    QJSEngine kept;
    for (int round = 1; round <= kRounds; ++round) {
        const double viaHelper = perConditionMs(bench::medianMs(
            [&] {
                for (int i = 0; i < kConditions; ++i)
                    count(helper.evaluate(script(i)));
            },
            kRuns));
        const double freshEngine = perConditionMs(bench::medianMs(
            [&] {
                for (int i = 0; i < kConditions; ++i) {
                    QJSEngine engine;
                    count(evaluateConditionScript(engine, script(i)).text);
                }
            },
            kRuns));
        const double keptEngine = perConditionMs(bench::medianMs(
            [&] {
                for (int i = 0; i < kConditions; ++i)
                    count(evaluateConditionScript(kept, script(i)).text);
            },
            kRuns));
        const double paused = afterPauseMs(helper);
        std::printf("%-6d %12.3f %12.3f %14.3f %14.3f %10.2f %12.2f %10.2f\n", round, viaHelper,
                    paused, freshEngine, keptEngine, viaHelper / freshEngine, paused / freshEngine,
                    viaHelper / keptEngine);
    }
    if (trueCount == 0)
        std::puts("(no condition read true)");
    return 0;
}
