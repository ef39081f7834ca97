#include "powerlossvfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr sqlite3_int64 kSector = 512;
constexpr char kName[] = "velmora-power-loss";

// What the page cache holds of one file and the disk does not.
struct Unsynced {
    std::map<sqlite3_int64, std::string> sectors; // by index: the content as the file reads now
    sqlite3_int64 size = 0;                       // the file's size as it reads now
    sqlite3_int64 diskValid = 0; // bytes of the disk's copy not cut off by a truncation since
    std::vector<sqlite3_file *> handles; // open real files of this path, to write to the disk
};

struct Disk {
    sqlite3_vfs *base = nullptr;
    sqlite3_vfs vfs{};
    std::map<std::string, Unsynced> files; // by path
    std::int64_t countdown = 0;            // operations until the cut; 0 = none armed
    bool cut = false;
    double survival = 0;
    std::mt19937_64 *random = nullptr;
};

Disk &disk()
{
    static Disk d;
    return d;
}

// A file of this layer: the default layer's file lies right behind it in SQLite's allocation.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
    const char *path; // null for SQLite's temporary files, which are not cached
};

File *asFile(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

bool chance()
{
    Disk &d = disk();
    return std::uniform_real_distribution<double>(0, 1)(*d.random) < d.survival;
}

// Writes what the cache holds to the disk through `real`: all of it at a sync, the surviving
// sectors (and, by chance, the size change) at a power cut.
void writeToDisk(Unsynced &u, sqlite3_file *real, bool everything)
{
    const bool resize = everything || chance();
    if (resize)
        real->pMethods->xTruncate(real, u.diskValid);
    // Runs of neighbouring sectors that reach the disk go out as one write.
    std::string run;
    sqlite3_int64 runStart = 0;
    const auto flushRun = [&] {
        if (!run.empty())
            real->pMethods->xWrite(real, run.data(), static_cast<int>(run.size()), runStart);
        run.clear();
    };
    for (const auto &[index, content] : u.sectors) {
        if (!everything && !chance()) {
            flushRun();
            continue;
        }
        if (runStart + static_cast<sqlite3_int64>(run.size()) != index * kSector)
            flushRun();
        if (run.empty())
            runStart = index * kSector;
        run += content;
    }
    flushRun();
    sqlite3_int64 onDisk = 0;
    real->pMethods->xFileSize(real, &onDisk);
    if (resize && onDisk > u.size)
        real->pMethods->xTruncate(real, u.size);
}

void cutPower()
{
    Disk &d = disk();
    d.cut = true;
    for (auto &[path, u] : d.files) {
        if (!u.handles.empty()) // a file closed with unsynced data loses all of it
            writeToDisk(u, u.handles.front(), false);
    }
    d.files.clear();
}

// Counts a write, sync or truncation; false when the power is off (or goes off now).
bool powered()
{
    Disk &d = disk();
    if (!d.cut && d.countdown > 0 && --d.countdown == 0)
        cutPower();
    return !d.cut;
}

sqlite3_int64 realSize(sqlite3_file *real)
{
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    return size;
}

// The cache of the file, made on its first change.
Unsynced &unsynced(File *f)
{
    auto [it, made] = disk().files.try_emplace(f->path);
    Unsynced &u = it->second;
    if (made) {
        u.size = u.diskValid = realSize(f->real);
        u.handles.push_back(f->real);
    }
    return u;
}

Unsynced *cached(File *f)
{
    if (!f->path)
        return nullptr;
    const auto it = disk().files.find(f->path);
    return it == disk().files.end() ? nullptr : &it->second;
}

// One sector as the file reads now (shorter at the end of the file).
std::string sector(File *f, const Unsynced &u, sqlite3_int64 index)
{
    if (const auto it = u.sectors.find(index); it != u.sectors.end())
        return it->second;
    const sqlite3_int64 bytes =
        std::clamp(u.diskValid - index * kSector, sqlite3_int64{0}, kSector);
    std::string content(static_cast<size_t>(bytes), '\0');
    if (bytes > 0) // a short read fills with zeros
        f->real->pMethods->xRead(f->real, content.data(), static_cast<int>(bytes), index * kSector);
    return content;
}

// Whether a range reads as the disk holds it: no unsynced sector in it, nothing cut off.
bool isOnDisk(const Unsynced &u, sqlite3_int64 offset, int amount)
{
    const auto next = u.sectors.lower_bound(offset / kSector);
    const bool untouched = next == u.sectors.end() || next->first > (offset + amount - 1) / kSector;
    return untouched && offset + amount <= u.diskValid;
}

int fileRead(sqlite3_file *pf, void *buffer, int amount, sqlite3_int64 offset)
{
    File *f = asFile(pf);
    if (disk().cut)
        return SQLITE_IOERR_READ;
    const Unsynced *u = cached(f);
    if (!u || isOnDisk(*u, offset, amount))
        return f->real->pMethods->xRead(f->real, buffer, amount, offset);
    auto *out = static_cast<char *>(buffer);
    std::memset(out, 0, static_cast<size_t>(amount));
    const sqlite3_int64 end = std::min(offset + amount, u->size);
    for (sqlite3_int64 at = offset; at < end;) {
        const sqlite3_int64 index = at / kSector;
        const sqlite3_int64 inSector = at - index * kSector;
        const sqlite3_int64 take = std::min(kSector - inSector, end - at);
        const std::string content = sector(f, *u, index);
        const sqlite3_int64 have = std::clamp(static_cast<sqlite3_int64>(content.size()) - inSector,
                                              sqlite3_int64{0}, take);
        std::memcpy(out + (at - offset), content.data() + inSector, static_cast<size_t>(have));
        at += take;
    }
    return offset + amount > u->size ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int fileWrite(sqlite3_file *pf, const void *buffer, int amount, sqlite3_int64 offset)
{
    File *f = asFile(pf);
    if (!powered())
        return SQLITE_IOERR_WRITE;
    if (!f->path)
        return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    Unsynced &u = unsynced(f);
    const auto *in = static_cast<const char *>(buffer);
    for (sqlite3_int64 at = offset; at < offset + amount;) {
        const sqlite3_int64 index = at / kSector;
        const sqlite3_int64 inSector = at - index * kSector;
        const sqlite3_int64 take = std::min(kSector - inSector, offset + amount - at);
        std::string content = sector(f, u, index);
        if (static_cast<sqlite3_int64>(content.size()) < inSector + take)
            content.resize(static_cast<size_t>(inSector + take), '\0');
        std::memcpy(content.data() + inSector, in + (at - offset), static_cast<size_t>(take));
        u.sectors[index] = std::move(content);
        at += take;
    }
    u.size = std::max(u.size, offset + amount);
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file *pf, sqlite3_int64 size)
{
    File *f = asFile(pf);
    if (!powered())
        return SQLITE_IOERR_TRUNCATE;
    if (!f->path)
        return f->real->pMethods->xTruncate(f->real, size);
    Unsynced &u = unsynced(f);
    u.size = size;
    u.diskValid = std::min(u.diskValid, size);
    const sqlite3_int64 last = size / kSector;
    u.sectors.erase(u.sectors.upper_bound(last), u.sectors.end());
    if (const auto it = u.sectors.find(last); it != u.sectors.end())
        it->second.resize(std::min(it->second.size(), static_cast<size_t>(size - last * kSector)));
    return SQLITE_OK;
}

int fileSync(sqlite3_file *pf, int)
{
    File *f = asFile(pf);
    if (!powered())
        return SQLITE_IOERR_FSYNC;
    if (Unsynced *u = cached(f)) {
        writeToDisk(*u, f->real, true);
        disk().files.erase(f->path);
    }
    return SQLITE_OK; // the real file stays in the real page cache: no test loses that
}

int fileSize(sqlite3_file *pf, sqlite3_int64 *size)
{
    File *f = asFile(pf);
    if (disk().cut)
        return SQLITE_IOERR_FSTAT;
    const Unsynced *u = cached(f);
    if (!u)
        return f->real->pMethods->xFileSize(f->real, size);
    *size = u->size;
    return SQLITE_OK;
}

int fileClose(sqlite3_file *pf)
{
    File *f = asFile(pf);
    if (Unsynced *u = cached(f))
        std::erase(u->handles, f->real);
    return f->real->pMethods->xClose(f->real);
}

int fileControl(sqlite3_file *pf, int op, void *arg)
{
    File *f = asFile(pf);
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)
        return SQLITE_OK; // both would change the real file behind the cache
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

// Sectors of this disk may be written partly at a power cut; writes never harm their neighbours.
int sectorSize(sqlite3_file *)
{
    return static_cast<int>(kSector);
}

int deviceCharacteristics(sqlite3_file *)
{
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

sqlite3_file *real(sqlite3_file *pf)
{
    return asFile(pf)->real;
}

const sqlite3_io_methods kMethods = {
    2, // shared memory, no memory mapping (which would bypass the cache)
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    fileControl,
    sectorSize,
    deviceCharacteristics,
    [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file *f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file *f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    },
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *pf, int flags, int *outFlags)
{
    Disk &d = disk();
    File *f = asFile(pf);
    f->base.pMethods = nullptr;
    if (d.cut)
        return SQLITE_CANTOPEN;
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    f->path = name;
    const int rc = d.base->xOpen(d.base, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        return rc;
    }
    f->base.pMethods = &kMethods;
    if (Unsynced *u = cached(f)) // unsynced data of a file closed before: still in the cache
        u->handles.push_back(f->real);
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    Disk &d = disk();
    if (d.cut)
        return SQLITE_IOERR_DELETE;
    d.files.erase(name);
    return d.base->xDelete(d.base, name, syncDir);
}

void registerOnce()
{
    Disk &d = disk();
    d.base = sqlite3_vfs_find(nullptr);
    sqlite3_vfs &v = d.vfs;
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(File)) + d.base->szOsFile;
    v.mxPathname = d.base->mxPathname;
    v.zName = kName;
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
        return disk().base->xAccess(disk().base, name, flags, out);
    };
    v.xFullPathname = [](sqlite3_vfs *, const char *name, int size, char *out) {
        return disk().base->xFullPathname(disk().base, name, size, out);
    };
    v.xDlOpen = [](sqlite3_vfs *, const char *name) {
        return disk().base->xDlOpen(disk().base, name);
    };
    v.xDlError = [](sqlite3_vfs *, int size, char *out) {
        disk().base->xDlError(disk().base, size, out);
    };
    v.xDlSym = [](sqlite3_vfs *, void *lib, const char *symbol) {
        return disk().base->xDlSym(disk().base, lib, symbol);
    };
    v.xDlClose = [](sqlite3_vfs *, void *lib) { disk().base->xDlClose(disk().base, lib); };
    v.xRandomness = [](sqlite3_vfs *, int size, char *out) {
        return disk().base->xRandomness(disk().base, size, out);
    };
    v.xSleep = [](sqlite3_vfs *, int micro) { return disk().base->xSleep(disk().base, micro); };
    v.xCurrentTime = [](sqlite3_vfs *, double *out) {
        return disk().base->xCurrentTime(disk().base, out);
    };
    v.xGetLastError = [](sqlite3_vfs *, int size, char *out) {
        return disk().base->xGetLastError(disk().base, size, out);
    };
    v.xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *out) {
        return disk().base->xCurrentTimeInt64(disk().base, out);
    };
    sqlite3_vfs_register(&v, 0);
}

} // namespace

QByteArray PowerLossVfs::name()
{
    return QByteArray(kName);
}

PowerLossVfs &PowerLossVfs::instance()
{
    static PowerLossVfs vfs;
    static const bool registered = (registerOnce(), true);
    (void)registered;
    return vfs;
}

void PowerLossVfs::cutPowerAt(std::int64_t operations, double survival, std::mt19937_64 &random)
{
    Disk &d = disk();
    d.countdown = std::max<std::int64_t>(operations, 1);
    d.survival = survival;
    d.random = &random;
}

std::string PowerLossVfs::cutPowerAtRandom(std::int64_t lastOperation, std::mt19937_64 &random)
{
    const auto at = std::uniform_int_distribution<std::int64_t>(1, lastOperation)(random);
    const double survival = random() % 2 ? 0.0 : std::uniform_real_distribution(0.0, 1.0)(random);
    cutPowerAt(at, survival, random);
    return "at operation " + std::to_string(at) + ", survival " + std::to_string(survival);
}

bool PowerLossVfs::powerIsCut() const
{
    return disk().cut;
}

void PowerLossVfs::powerOn()
{
    Disk &d = disk();
    d.cut = false;
    d.countdown = 0;
    d.files.clear();
}

} // namespace velmora::test
