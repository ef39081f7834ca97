// Loading a 5,000-line data.txt into the cell grid, against reading and splitting the same
// file's lines without building cells, measured side by side in one run.
#include "core/model/cellgrid.h"
#include "core/package/celldefinition.h"
#include "support/packagebuilder.h"
#include "support/rounds.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace velmora;

namespace {

// Builds one numeric cell definition at (row, column). Field 11 gets row*10+column, field 13 gets
// column*100 and field 14 gets row*48; for row 3, column 4 that is 34, 400 and 144, with the
// address @R3C4.
QString line(int row, int column)
{
    return test::definitionLine({.row = row,
                                 .column = column,
                                 .type = QStringLiteral("N"),
                                 .address = QStringLiteral("@R%1C%2").arg(row).arg(column),
                                 .more = {{8, QStringLiteral("寸法 測定値")},
                                          {11, QString::number(row * 10 + column)},
                                          {13, QString::number(column * 100)},
                                          {14, QString::number(row * 48)},
                                          {15, QStringLiteral("96")},
                                          {16, QStringLiteral("44")},
                                          {26, QStringLiteral("#FFFFFF")},
                                          {39, QStringLiteral("\"N\",\"#,##0.00\",\"2\",\"R\"")}}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QStringList lines;
    // i/10 and i%10 lay the 5,000 lines out as 500 rows of 10 columns, so each line names its own
    // cell; i = 4321 gives row 432, column 1.
    for (int i = 0; i < 5000; ++i)
        lines << line(i / 10, i % 10);
    // If the file cannot be written, the program exits with 1 before any round runs.
    if (!test::writeLines(path, lines))
        return 1;

    qsizetype sink = 0;
    // Both sides read the file anew in every round, so the ratio is what building the cells costs
    // on top of reading and splitting.
    const bench::Rounds rounds = bench::interleaveTimes(
        [&] {
            // A new grid each round, so no round loads into cells left by the one before.
            CellGrid grid;
            sink += loadScreenCells(DefinitionFile::read(path), QStringLiteral("S1"), grid);
        },
        [&] {
            const DefinitionFile data = DefinitionFile::read(path);
            for (const DefinitionLine &line : data.lines)
                sink += splitDefinitionLine(line.text).size();
        });
    bench::printComparison("load 5000 lines into the grid", "read and split 5000 lines", "ms",
                           rounds);
    bench::printRatioLine(rounds.medianRatio());
    // The sink adds up what both sides produced, so their work has a visible use; it ends at 0
    // only if nothing was loaded or split.
    return sink > 0 ? 0 : 1;
}
