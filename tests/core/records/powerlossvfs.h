#pragma once

// A disk that can lose its power, as an SQLite file layer (VFS) over the default one.
//
// Like an operating system's page cache, it keeps every write, truncation and growth of a file
// in memory until the file is synced; reads see them at once. A sync writes them to the real
// file. At a power cut the unsynced sectors are lost, or a random part of them reaches the disk
// (any sectors, in any order, each whole or not at all), and from then on every read, write and
// sync fails as on a dead machine, so whatever SQLite does next never reaches the disk. After
// powerOn() the real files hold exactly what the disk would hold after the machine restarts.
//
// The model is deliberately harsh where a disk may be: sectors of 512 bytes, no order among
// unsynced writes. It is kind where SQLite does not rely on it: deleting a file takes effect at
// once, and the shared-memory index (which SQLite rebuilds) is kept in memory as usual.

#include <QByteArray>

#include <cstdint>
#include <random>
#include <string>

namespace velmora::test {

class PowerLossVfs
{
public:
    // The name to open a database with: SqliteDatabase(path, PowerLossVfs::name()).
    static QByteArray name();

    // Registers the file layer once per process (not as the default) and returns it.
    static PowerLossVfs &instance();

    // Cuts the power at the `operations`-th write, sync or truncation from now (1 = the next);
    // that operation and every later one fails. Each unsynced sector then reaches the disk with
    // the probability `survival` (0 = all are lost), drawn from `random`.
    void cutPowerAt(std::int64_t operations, double survival, std::mt19937_64 &random);
    // Cuts the power at a random operation up to `lastOperation`: half the cuts lose every
    // unsynced sector, half let a random part reach the disk. Says where, for a test's trace.
    std::string cutPowerAtRandom(std::int64_t lastOperation, std::mt19937_64 &random);
    bool powerIsCut() const;
    // Power back: operations work again, nothing is armed, the memory of the old run is gone.
    void powerOn();

private:
    PowerLossVfs() = default;
};

} // namespace velmora::test
