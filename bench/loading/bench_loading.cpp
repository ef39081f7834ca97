// Loading a 5,000-line data.txt into the cell grid, against reading and splitting the same
// file's lines without building cells, measured side by side in one run.
#include "catalogue/celldefinition.h"
#include "common/textcodec.h"
#include "entry/cellgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

QString definitionLine(int row, int column)
{
    QStringList fields(60);
    fields[0] = QStringLiteral("DOC");
    fields[1] = QStringLiteral("1.0");
    fields[2] = QStringLiteral("S1");
    fields[3] = QStringLiteral("D");
    fields[4] = QString::number(row);
    fields[5] = QString::number(column);
    fields[7] = QStringLiteral("N");
    fields[8] = QStringLiteral("寸法 測定値");
    fields[9] = QStringLiteral("@R%1C%2").arg(row).arg(column);
    fields[11] = QString::number(row * 10 + column);
    fields[13] = QString::number(column * 100);
    fields[14] = QString::number(row * 48);
    fields[15] = QStringLiteral("96");
    fields[16] = QStringLiteral("44");
    fields[26] = QStringLiteral("#FFFFFF");
    fields[39] = QStringLiteral("\"N\",\"#,##0.00\",\"2\",\"R\"");
    return QStringLiteral("\"") + fields.join(QStringLiteral("\"\t\"")) + QStringLiteral("\"");
}

template <typename F> double medianMs(F &&f, int runs = 15)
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
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << definitionLine(i / 10, i % 10);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(encodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    file.close();

    qsizetype sink = 0;
    const double splitOnly = medianMs([&] {
        const DefinitionFile data = DefinitionFile::read(path);
        for (const DefinitionLine &line : data.lines)
            sink += splitDefinitionLine(line.text).size();
    });
    const double load = medianMs([&] {
        CellGrid grid;
        sink += loadScreenCells(DefinitionFile::read(path), QStringLiteral("S1"), grid);
    });
    std::printf("read and split 5000 lines:        %8.2f ms\n", splitOnly);
    std::printf("load 5000 lines into the grid:    %8.2f ms\n", load);
    std::printf("ratio load / read-and-split:      %8.2f\n", load / splitOnly);
    return sink > 0 ? 0 : 1;
}
