#pragma once

// Checks of a database file that a stream of writes was cut off in: by a killed process or a
// lost power.

#include "core/records/sqlitedatabase.h"
#include "writestream.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <random>

#include <gtest/gtest.h>

namespace velmora::test::stream {

// The seed of a test's random cut points: VELMORA_TEST_SEED when set (to repeat a failed run),
// otherwise a fresh one. Tests print it with every failure.
inline std::uint64_t testSeed()
{
    bool ok = false;
    const std::uint64_t fixed = qEnvironmentVariable("VELMORA_TEST_SEED").toULongLong(&ok);
    return ok ? fixed : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
}

inline std::string seedTrace(std::uint64_t seed)
{
    return "repeat with VELMORA_TEST_SEED=" + std::to_string(seed);
}

// A database file that a stream of writes is cut off in, again and again, and what must be in it.
struct CutFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("vm.db"));
    std::map<Cell, int> onDisk; // the last write of each cell that is on the disk
    int next = 0;               // the write the next run starts with
};

inline void expectIntact(SqliteDatabase &db)
{
    SqliteStatement check = db.prepare(QStringLiteral("PRAGMA integrity_check;"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
}

// The write stored in each cell, by its number; empty when the table was never created.
inline std::map<Cell, int> storedWrites(SqliteDatabase &db)
{
    std::map<Cell, int> found;
    SqliteStatement table = db.prepare(
        QStringLiteral("select count(*) from sqlite_master where type='table' and name='vmData';"));
    if (!table.step() || table.integer(0) == 0)
        return found;
    SqliteStatement select = db.prepare(QStringLiteral("select KeyDat, Address, Dat from vmData;"));
    while (select.step()) {
        const int i = indexOf(select.text(2));
        EXPECT_GE(i, 0) << "a stored value was changed: " << select.text(2).toStdString();
        found[{select.text(0), select.text(1)}] = i;
    }
    return found;
}

// Opens the file after the cut and checks it against the writes that had returned: the file is
// intact, and each cell holds its last returned write, or the write in progress at the cut, which
// may or may not have reached the disk. `onDisk` (the last write of each cell that is on the
// disk) then takes in the write in progress when it is there. `vfs` is the file layer to open
// the file through, as in SqliteDatabase.
inline void checkAfterCut(const QString &path, std::map<Cell, int> &onDisk, int inProgress,
                          const QByteArray &vfs = {})
{
    std::map<Cell, int> found;
    try {
        SqliteDatabase db(path, vfs);
        expectIntact(db);
        found = storedWrites(db);
    } catch (const Error &e) { // reported here, where the trace names the seed and the cut
        ADD_FAILURE() << "the file cannot be read after the cut: " << e.message().toStdString();
        return;
    }
    const auto isInProgress = [&](const Cell &cell, int i) {
        return i == inProgress && cell == cellOf(inProgress);
    };
    for (const auto &[cell, i] : onDisk) {
        const auto place = found.find(cell);
        ASSERT_NE(place, found.end()) << "write " << i << " was lost";
        EXPECT_TRUE(place->second == i || isInProgress(cell, place->second))
            << "write " << i << " was lost: the cell holds write " << place->second;
    }
    for (const auto &[cell, i] : found) {
        if (!onDisk.count(cell)) {
            EXPECT_TRUE(isInProgress(cell, i)) << "write " << i << " was never made";
        }
    }
    if (const auto landed = found.find(cellOf(inProgress));
        landed != found.end() && landed->second == inProgress)
        onDisk[landed->first] = inProgress;
}

} // namespace velmora::test::stream
