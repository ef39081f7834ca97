// Building and showing an entry screen of 2,000 cells of mixed kinds, against creating and showing
// 2,000 plain line edits with the same geometry and font, in time and in memory added. Each side
// runs in a fresh child process, so neither inherits the other's caches or heap; the sides take
// turns round after round. A third child measures the whole way from choosing the document on the
// selection screen to the start cell's focus.
#include "core/model/cellstyle.h"
#include "support/rounds.h"
#include "support/terminalfixture.h"
#include "ui/controls/fontfaces.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/selectionscreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 10;
constexpr int kWarmUpRows =
    2; // built first in each child, so one-time set-up costs are not counted
constexpr int kFontSize = 20;
const char16_t *const kTypes[kColumns] = {u"S", u"N", u"N", u"X", u"L",
                                          u"G", u"A", u"D", u"M", u"B"};
const QString kStartAddress = QStringLiteral("@R0C1");

QRect cellRect(int row, int column)
{
    return QRect(column * 120, row * 48, 116, 44);
}

QString line(int row, int column)
{
    const QRect r = cellRect(row, column);
    return test::definitionLine({.row = row,
                                 .column = column,
                                 .type = QString::fromUtf16(kTypes[column]),
                                 .address = QStringLiteral("@R%1C%2").arg(row).arg(column),
                                 .more = {{11, QString::number(row * kColumns + column)},
                                          {13, QString::number(r.x())},
                                          {14, QString::number(r.y())},
                                          {15, QString::number(r.width())},
                                          {16, QString::number(r.height())},
                                          {24, QStringLiteral("F")},
                                          {25, QString::number(kFontSize)},
                                          {26, QStringLiteral("#FFFFFF")},
                                          {27, QStringLiteral("#000000")},
                                          {40, QStringLiteral("見出し")},
                                          {58, QStringLiteral("\"A\",\"B\",\"C\"")}}});
}

bool writeScreen(const test::TerminalFixture &terminal, const QString &group, int rows)
{
    QStringList data;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            data << line(r, c);
    const QString header = test::headerLine({{0, QStringLiteral("DOC1")},
                                             {1, QStringLiteral("1.0")},
                                             {2, QStringLiteral("検査")},
                                             {6, QStringLiteral("1274")},
                                             {7, QStringLiteral("739")},
                                             {9, QStringLiteral("S1")},
                                             {11, kStartAddress},
                                             {13, QStringLiteral("L")}});
    return terminal.writeGroup(group, {header}, data);
}

long residentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Cost {
    double ms = 0;
    double kb = 0;
};

// Times f and the memory it leaves resident, after one warm-up call of the same work at small size.
template <typename F> Cost measure(F &&f)
{
    f(kWarmUpRows);
    QApplication::processEvents();
    const long before = residentKb();
    Cost cost;
    cost.ms = bench::timeMs([&] { f(kRows); });
    cost.kb = double(residentKb() - before);
    return cost;
}

Cost buildScreen()
{
    test::TerminalFixture terminal;
    ConsoleDialogs dialogs;
    if (!writeScreen(terminal, QStringLiteral("G0"), kWarmUpRows) ||
        !writeScreen(terminal, QStringLiteral("G1"), kRows))
        return {};
    std::vector<std::unique_ptr<Tvelmora02Frm>> forms; // kept until measured
    return measure([&](int rows) {
        auto &form =
            forms.emplace_back(std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs));
        form->model().state().GrpID = rows == kRows ? QStringLiteral("G1") : QStringLiteral("G0");
        form->model().state().ScrnID = QStringLiteral("S1");
        form->FormShow();
        form->show();
        QApplication::processEvents();
    });
}

Cost createLineEdits()
{
    QFont font = pixelFont(QStringLiteral("Tahoma"), 16);
    font.setPointSize(cellPointSize(kFontSize));
    std::vector<std::unique_ptr<QWidget>> windows;
    return measure([&](int rows) {
        auto &window = windows.emplace_back(std::make_unique<QWidget>());
        window->resize(1274, 739);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                auto *edit = new QLineEdit(window.get());
                edit->setFont(font);
                edit->setGeometry(cellRect(r, c));
            }
        }
        window->show();
        QApplication::processEvents();
    });
}

bool isStartCell(const QWidget *widget)
{
    int row = -1;
    int column = -1;
    return widget && cellFromControlName(widget->objectName(), &row, &column) && row == 0 &&
           column == 1;
}

// From the tap on the document in the selection screen's list to the start cell's focus.
Cost chooseDocument()
{
    test::TerminalFixture terminal;
    ConsoleDialogs dialogs;
    if (!writeScreen(terminal, QStringLiteral("G1"), kRows))
        return {};
    Tvelmora01Frm selection(terminal.parts(), terminal.exeFile(), nullptr, &dialogs);
    selection.FormShow();
    selection.GrpList()->setCurrentRow(0);
    selection.GrpListClick(0);
    QElapsedTimer clock;
    Cost cost;
    Tvelmora02Frm *opened = nullptr;
    const auto finishOnStartCell = [&] {
        if (cost.ms > 0 || !opened || !isStartCell(QApplication::focusWidget()))
            return;
        cost.ms = double(clock.nsecsElapsed()) / 1e6;
        opened->done(Tvelmora02Frm::ResultBackToLists);
    };
    QObject::connect(qApp, &QApplication::focusChanged, qApp, finishOnStartCell);
    QObject::connect(&selection, &Tvelmora01Frm::entryFormOpened, [&](Tvelmora02Frm *entry) {
        opened = entry;
        QTimer::singleShot(0, entry, finishOnStartCell);
        QTimer::singleShot(10000, entry,
                           [entry] { entry->done(Tvelmora02Frm::ResultBackToLists); });
    });
    const long before = residentKb();
    clock.start();
    selection.HdrListClick(0);
    cost.kb = double(residentKb() - before);
    return cost;
}

int runSide(const QString &side)
{
    const Cost cost = side == u"screen"      ? buildScreen()
                      : side == u"lineedits" ? createLineEdits()
                      : side == u"endtoend"  ? chooseDocument()
                                             : Cost{};
    std::printf("%.3f %.0f\n", cost.ms, cost.kb);
    return cost.ms > 0 ? 0 : 1;
}

// Runs one side in a fresh copy of this program and reads what it measured.
Cost inChild(const QString &side)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), side});
    Cost cost;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s side failed\n", qPrintable(side));
        return cost;
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    cost.ms = fields.value(0).toDouble();
    cost.kb = fields.value(1).toDouble();
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--side") {
        QApplication app(argc, argv);
        installFontSubstitutes();
        return runSide(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    bench::Rounds time;
    bench::Rounds memory;
    const auto side = [&](const QString &name, std::vector<double> &kb) {
        const Cost cost = inChild(name);
        kb.push_back(cost.kb / 1024);
        return cost.ms;
    };
    std::vector<double> screenMb;
    std::vector<double> plainMb;
    // One build takes some 30 ms, so a single busy spell moves a round's ratio by a tenth or
    // more: three times the usual rounds keep the median steady.
    time = bench::interleave([&] { return side(QStringLiteral("screen"), screenMb); },
                             [&] { return side(QStringLiteral("lineedits"), plainMb); },
                             3 * bench::kRounds);
    // The warm-up round's sizes were recorded too; they are left out like its times.
    memory.first.assign(screenMb.end() - long(time.first.size()), screenMb.end());
    memory.second.assign(plainMb.end() - long(time.second.size()), plainMb.end());
    std::vector<double> endToEnd;
    for (int i = 0; i < bench::kRounds; ++i)
        endToEnd.push_back(inChild(QStringLiteral("endtoend")).ms);

    std::printf("%d cells (%d rows of %d kinds), each side in a fresh process\n", kRows * kColumns,
                kRows, kColumns);
    bench::printComparison("entry screen built and shown", "plain line edits created and shown",
                           "ms", time);
    bench::printComparison("memory added by the entry screen",
                           "memory added by the plain line edits", "MB", memory);
    std::printf("memory ratio: %.2f\n", memory.medianRatio());
    std::printf("%-52s %10.2f ms (median of %d)\n",
                "end to end: document chosen to start cell focused", bench::median(endToEnd),
                bench::kRounds);
    bench::printRatioLine(time.medianRatio());
    return 0;
}
