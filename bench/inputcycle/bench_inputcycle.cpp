// The input cycle of one cell, from Enter to the focus on the next cell (condition check,
// formatting, storing, the durable write of the record table, the cell's command line and the
// move), against the record-store write of the same cell alone, side by side in one run.
#include "core/records/recordstore.h"
#include "support/rounds.h"
#include "support/terminalfixture.h"
#include "ui/controls/xedit.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace velmora;

namespace {

constexpr int kCells = 40;

QString line(int row, int column, const QString &type, const QString &address, int tag, int next)
{
    QMap<int, QString> more = {{8, QStringLiteral("測定値")},   {11, QString::number(tag)},
                               {12, QString::number(next)},     {13, QString::number(column * 120)},
                               {14, QString::number(row * 48)}, {15, QStringLiteral("116")},
                               {16, QStringLiteral("44")},      {26, QStringLiteral("#FFFFFF")},
                               {27, QStringLiteral("#000000")}, {29, QStringLiteral("#FFF2A8")},
                               {30, QStringLiteral("#000000")}, {31, QStringLiteral("#E3F1FF")},
                               {32, QStringLiteral("#0A2A6B")}, {38, QStringLiteral("8")}};
    if (type == u"N")
        more.insert(39, QStringLiteral("\"N\",\"#,##0.0\",\"1\",\"R\""));
    else
        more.insert(53, QStringLiteral("setkey(\"@KEY\")"));
    return test::definitionLine(
        {.row = row, .column = column, .type = type, .address = address, .more = more});
}

void pressEnter(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TerminalFixture terminal;
    const QString header = test::headerLine({{6, QStringLiteral("1274")},
                                             {7, QStringLiteral("739")},
                                             {9, QStringLiteral("S1")},
                                             {11, QStringLiteral("@KEY")},
                                             {12, QStringLiteral("show")},
                                             {13, QStringLiteral("L")},
                                             {20, QStringLiteral("C")}});
    QStringList data{line(0, 0, QStringLiteral("C"), QStringLiteral("@KEY"), 0, 1)};
    for (int i = 0; i < kCells; ++i) {
        const int tag = i + 1;
        data << line(1 + i / 8, i % 8, QStringLiteral("N"), QStringLiteral("@V%1").arg(i), tag,
                     tag % kCells + 1);
    }
    if (!terminal.writeGroup(QStringLiteral("G1"), {header}, data))
        return 1;

    ConsoleDialogs dialogs;
    Tvelmora02Frm form(terminal.parts(), &dialogs);
    form.model().state().GrpID = QStringLiteral("G1");
    form.model().state().ScrnID = QStringLiteral("S1");
    form.FormShow();
    form.show();
    form.activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (!form.isActiveWindow() && wait.elapsed() < 5000)
        QApplication::processEvents();

    auto *keyEdit = qobject_cast<TxEdit *>(form.cellControl(0, 0));
    keyEdit->setText(QStringLiteral("LOT-1"));
    pressEnter(keyEdit); // the record key: every later write reaches the disk

    // One Enter on a cell: the time from the key to the focus on the next cell, or a negative
    // time when the focus stayed.
    int cycles = 0;
    const auto enterNextCell = [&](const QString &value) {
        const int i = cycles++ % kCells;
        const int row = 1 + i / 8;
        const int column = i % 8;
        auto *edit = qobject_cast<TxEdit *>(form.cellControl(row, column));
        if (QApplication::focusWidget() != edit)
            form.focusCell(row, column);
        edit->setText(value);
        const double ms = bench::timeMs([&] { pressEnter(edit); });
        if (QApplication::focusWidget() == edit) {
            std::fprintf(stderr, "the focus did not move on from cell %d\n", i);
            std::exit(1);
        }
        return ms;
    };
    // A changed value, as in the cycle: SQLite leaves a page that would not change unwritten.
    int writes = 0;
    const auto writeCell = [&] {
        const int i = writes++ % kCells;
        const int row = 1 + i / 8;
        const int column = i % 8;
        const QString value = QString::number(2000 + writes);
        form.document().setQuietly({row, column}, value, value + QStringLiteral(".0"));
        return bench::timeMs([&] { form.records().write(row, column, 0, QString()); });
    };
    // Each round is one pass over every cell, each side in turn per cell.
    const auto passTotals = [&](auto &&measureOne) {
        double total = 0;
        for (int i = 0; i < kCells; ++i)
            total += measureOne();
        return total;
    };
    const bench::Rounds rounds = bench::interleave(
        [&] {
            return passTotals([&] {
                return enterNextCell(QString::number(1000 + cycles) + QStringLiteral(".25"));
            });
        },
        [&] { return passTotals(writeCell); },
        // A round's 40 flushes vary with the disk by a factor of two: more rounds, a steadier
        // median.
        3 * bench::kRounds);

    // Without a record key nothing reaches the record table: the screen's share alone.
    form.document().setQuietly({0, 0}, QString());
    std::vector<double> screenOnly;
    for (int i = 0; i < bench::kRounds; ++i)
        screenOnly.push_back(passTotals([&] { return enterNextCell(QStringLiteral("7.25")); }));

    std::printf("%d cells per round, Enter to the focus on the next cell against the record-store "
                "write of the same cell alone\n",
                kCells);
    bench::printComparison("input cycle", "record-store write alone", "ms", rounds);
    std::printf("%-52s %10.2f ms\n", "the same cycle without a record key (nothing written)",
                bench::median(screenOnly));
    std::printf("(aim: at most 1.5)\n");
    bench::printRatioLine(rounds.medianRatio());
    return 0;
}
