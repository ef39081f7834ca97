// Building an entry screen of 2,000 cells, against creating and showing 2,000 controls of the
// same classes with the same geometry and no definition behind them, side by side in one run.
#include "app/velmoracommon.h"
#include "app/velmoradbfrm.h"
#include "common/textcodec.h"
#include "controls/colorspeedbutton.h"
#include "controls/xcheckbox.h"
#include "controls/xcombobox.h"
#include "controls/xedit.h"
#include "controls/xpanel.h"
#include "entry/dialogs.h"
#include "entry/session.h"
#include "entry/velmora02frm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 10;
const char16_t *const kTypes[kColumns] = {u"S", u"N", u"N", u"X", u"L",
                                          u"G", u"A", u"D", u"M", u"B"};

QString line(int row, int column)
{
    QStringList f(60);
    f[0] = QStringLiteral("DOC");
    f[1] = QStringLiteral("1.0");
    f[2] = QStringLiteral("S1");
    f[3] = QStringLiteral("D");
    f[4] = QString::number(row);
    f[5] = QString::number(column);
    f[7] = QString::fromUtf16(kTypes[column]);
    f[9] = QStringLiteral("@R%1C%2").arg(row).arg(column);
    f[11] = QString::number(row * kColumns + column);
    f[13] = QString::number(column * 120);
    f[14] = QString::number(row * 48);
    f[15] = QStringLiteral("116");
    f[16] = QStringLiteral("44");
    f[24] = QStringLiteral("F");
    f[25] = QStringLiteral("20");
    f[26] = QStringLiteral("#FFFFFF");
    f[27] = QStringLiteral("#000000");
    f[40] = QStringLiteral("見出し");
    f[58] = QStringLiteral("\"A\",\"B\",\"C\"");
    return QStringLiteral("\"") + f.join(QStringLiteral("\"\t\"")) + QStringLiteral("\"");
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

template <typename F> double medianMs(F &&f, int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("card/VelmoraDataV4/G1")));
    QFile ini(dir.filePath(QStringLiteral("DatabaseInfo.Ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(QStringLiteral("[FireDAC]\nSDCARDPATH=D\nDATAPATH=%1\n[Drives]\nD=%2\n")
                  .arg(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("card")))
                  .toUtf8());
    ini.close();
    QStringList header(21, QStringLiteral("\"\""));
    header[6] = QStringLiteral("\"1274\"");
    header[7] = QStringLiteral("\"739\"");
    header[9] = QStringLiteral("\"S1\"");
    header[13] = QStringLiteral("\"L\"");
    QStringList data;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            data << line(r, c);
    const QString group = dir.filePath(QStringLiteral("card/VelmoraDataV4/G1/"));
    QFile h(group + QStringLiteral("header.txt"));
    QFile d(group + QStringLiteral("data.txt"));
    if (!h.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly))
        return 1;
    h.write(encodeCp932(header.join(u'\t') + QStringLiteral("\r\n")));
    d.write(encodeCp932(data.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    h.close();
    d.close();

    TvelmoraDBFrm db(dir.filePath(QStringLiteral("data/vm.db")));
    File_Open(db, dir.filePath(QStringLiteral("velmora")));
    Session session;
    ConsoleDialogs dialogs;

    const double build = medianMs([&] {
        Tvelmora02Frm form(session, db, &dialogs);
        form.model().state().GrpID = QStringLiteral("G1");
        form.model().state().ScrnID = QStringLiteral("S1");
        form.FormShow();
        form.show();
        QApplication::processEvents();
    });
    const double plain = medianMs([&] {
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
    });
    std::printf("entry screen of %d cells built and shown: %8.1f ms\n", kRows * kColumns, build);
    std::printf("same controls created and shown plainly:   %8.1f ms\n", plain);
    std::printf("ratio builder / plain widgets:             %8.2f\n", build / plain);
    return 0;
}
