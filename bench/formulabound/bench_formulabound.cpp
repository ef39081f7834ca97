// The time bound of local formulas. First the worst case: the slowest forms at the engine's text
// bound (a trim with the longest character set, instr and replace with the longest needle, printf
// and strftime asking for texts past the bound), each repeated until the formula is as long as
// the check allows, each evaluated through the local engine (check and sandbox) round after
// round. Then what the bound costs an ordinary formula: 1,000 formulas of the demo's kind through
// the engine as it is (a look at the clock after every step of the virtual machine) against the
// same engine looking every 100 steps, side by side. The ratio line is the slowest form's median
// time over the 2-second bound: below 1 the bound holds.
#include "core/commands/localformulaengine.h"
#include "core/common/error.h"
#include "support/rounds.h"
#include "support/slowformulas.h"

#include <cstdio>

using namespace velmora;

namespace {

constexpr double kBoundMs = 2000;

int sink = 0;

double evaluateOnce(LocalFormulaEngine &engine, const QString &formula)
{
    return bench::timeMs([&] {
        try {
            sink += int(engine.evaluate(formula).size());
        } catch (const Error &) {
            ++sink; // stopped or refused: the time is what counts
        }
    });
}

QStringList ordinaryFormulas()
{
    QStringList formulas;
    for (int i = 0; i < 1000; ++i) {
        formulas << (i % 2 ? QStringLiteral("round(sqrt(%1*20.5),3)").arg(10 + i % 7)
                           : QStringLiteral("CASE WHEN '%1'='0' THEN NULL ELSE "
                                            "round((%1+%2)/2.0,3) END")
                                 .arg(10 + i % 7)
                                 .arg(20.5 + i % 3));
    }
    return formulas;
}

} // namespace

int main()
{
    LocalFormulaEngine engine;
    double worst = 0;
    std::printf("%-28s %10s %10s\n", "slowest forms (4,000 chars)", "median ms", "max ms");
    for (const test::SlowFormula &slow :
         test::slowFormulas(FormulaSandbox::Limits{}.maxValueBytes)) {
        std::vector<double> times;
        for (int round = 0; round < bench::kRounds; ++round)
            times.push_back(evaluateOnce(engine, slow.formula));
        const double median = bench::median(times);
        const double highest = *std::max_element(times.begin(), times.end());
        std::printf("%-28s %10.1f %10.1f\n", qPrintable(slow.name), median, highest);
        worst = std::max(worst, median);
    }

    const QStringList formulas = ordinaryFormulas();
    FormulaSandbox everyStep;
    FormulaSandbox everyHundred({.progressSteps = 100});
    auto run = [&](FormulaSandbox &sandbox) {
        for (const QString &formula : formulas)
            sink += int(sandbox.evaluate(formula).size());
    };
    const bench::Rounds cost =
        bench::interleaveTimes([&] { run(everyStep); }, [&] { run(everyHundred); });
    std::printf("\n");
    bench::printComparison("1,000 formulas, clock after every step",
                           "1,000 formulas, clock every 100 steps", "ms", cost);
    std::printf("slowest form %.1f ms against the bound of %.0f ms\n", worst, kBoundMs);
    bench::printRatioLine(worst / kBoundMs);
    return sink > 0 ? 0 : 1;
}
