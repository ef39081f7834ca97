// Building an entry screen of 2,000 cells, against creating and showing 2,000 controls of the
// same classes with the same geometry and no definition behind them, side by side in one run.
#include "support/terminalfixture.h"
#include "support/timing.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>

#include <cstdio>

using namespace velmora;

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 10;
constexpr int kRuns = 7;
const char16_t *const kTypes[kColumns] = {u"S", u"N", u"N", u"X", u"L",
                                          u"G", u"A", u"D", u"M", u"B"};

QString line(int row, int column)
{
    return test::definitionLine({.row = row,
                                 .column = column,
                                 .type = QString::fromUtf16(kTypes[column]),
                                 .address = QStringLiteral("@R%1C%2").arg(row).arg(column),
                                 .more = {{11, QString::number(row * kColumns + column)},
                                          {13, QString::number(column * 120)},
                                          {14, QString::number(row * 48)},
                                          {15, QStringLiteral("116")},
                                          {16, QStringLiteral("44")},
                                          {24, QStringLiteral("F")},
                                          {25, QStringLiteral("20")},
                                          {26, QStringLiteral("#FFFFFF")},
                                          {27, QStringLiteral("#000000")},
                                          {40, QStringLiteral("見出し")},
                                          {58, QStringLiteral("\"A\",\"B\",\"C\"")}}});
}

QWidget *plainControl(const QString &type, QWidget *parent)
{
    if (type == u"S" || type == u"A")
        return new TxPanel(parent);
    if (type == u"B" || type == u"G")
        return new TColorSpeedButton(parent);
    if (type == u"X")
        return new TxCheckBox(parent);
    if (type == u"L")
        return new TxComboBox(parent);
    return new TxEdit(parent);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TerminalFixture terminal;
    QStringList data;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            data << line(r, c);
    const QString header = test::headerLine({{6, QStringLiteral("1274")},
                                             {7, QStringLiteral("739")},
                                             {9, QStringLiteral("S1")},
                                             {13, QStringLiteral("L")}});
    if (!terminal.writeGroup(QStringLiteral("G1"), {header}, data))
        return 1;
    ConsoleDialogs dialogs;

    const double build = bench::medianMs(
        [&] {
            Tvelmora02Frm form(terminal.session, *terminal.db, &dialogs);
            form.model().state().GrpID = QStringLiteral("G1");
            form.model().state().ScrnID = QStringLiteral("S1");
            form.FormShow();
            form.show();
            QApplication::processEvents();
        },
        kRuns);
    const double plain = bench::medianMs(
        [&] {
            QWidget window;
            window.resize(1274, 739);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    QWidget *w = plainControl(QString::fromUtf16(kTypes[c]), &window);
                    w->setGeometry(c * 120, r * 48, 116, 44);
                }
            }
            window.show();
            QApplication::processEvents();
        },
        kRuns);
    std::printf("entry screen of %d cells built and shown: %8.1f ms\n", kRows * kColumns, build);
    std::printf("same controls created and shown plainly:   %8.1f ms\n", plain);
    std::printf("ratio builder / plain widgets:             %8.2f\n", build / plain);
    return 0;
}
