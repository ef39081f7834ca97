// The input cycle of one cell, from Enter to the focus on the next cell (condition check,
// formatting, storing, the durable write of the record table, the cell's command line and the
// move), against the record-store write of the same cell alone, side by side in one run.
#include "core/records/recordstore.h"
#include "support/terminalfixture.h"
#include "support/timing.h"
#include "ui/controls/xedit.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

constexpr int kCells = 40;
constexpr int kRounds = 400;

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
    Tvelmora02Frm form(terminal.session, *terminal.db, &dialogs);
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
    keyEdit->setPlainText(QStringLiteral("LOT-1"));
    pressEnter(keyEdit); // the record key: every later write reaches the disk

    std::vector<double> cycle;
    std::vector<double> writeOnly;
    std::vector<double> screenOnly;
    for (int round = 0; round < 2 * kRounds; ++round) {
        // The second half runs without a record key, so nothing reaches the record table.
        const bool keyed = round < kRounds;
        if (round == kRounds)
            form.model().grid().cell(0, 0).Data.clear();
        const int i = round % kCells;
        const int row = 1 + i / 8;
        const int column = i % 8;
        auto *edit = qobject_cast<TxEdit *>(form.cellControl(row, column));
        if (QApplication::focusWidget() != edit)
            form.focusCell(row, column);
        edit->setPlainText(QString::number(1000 + round) + QStringLiteral(".25"));
        QElapsedTimer t;
        t.start();
        pressEnter(edit);
        const qint64 cycleNs = t.nsecsElapsed();
        if (QApplication::focusWidget() == edit) {
            std::fprintf(stderr, "the focus did not move on from cell %d\n", i);
            return 1;
        }
        if (!keyed) {
            screenOnly.push_back(double(cycleNs) / 1e6);
            continue;
        }
        cycle.push_back(double(cycleNs) / 1e6);

        // A changed value, as in the cycle: SQLite leaves a page that would not change unwritten.
        TCellAttr &cell = form.model().grid().cell(row, column);
        cell.Data = QString::number(2000 + round);
        cell.DataFormatted = cell.Data + QStringLiteral(".0");
        t.restart();
        form.records().write(row, column, 0, QString());
        writeOnly.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double cycleMs = bench::median(cycle);
    const double writeMs = bench::median(writeOnly);
    std::printf("input cycle, Enter to the focus on the next cell (median of %d): %.3f ms\n",
                kRounds, cycleMs);
    std::printf("record-store write of the same cell alone (median of %d):      %.3f ms\n", kRounds,
                writeMs);
    std::printf("the same cycle without a record key (nothing written):           %.3f ms\n",
                bench::median(screenOnly));
    std::printf("ratio cycle / write: %.2f (aim: at most 2)\n", cycleMs / writeMs);
    return 0;
}
