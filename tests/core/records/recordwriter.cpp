// A separate process for the record store's crash and lock tests.
//   records_writer write DB FIRST  writes the shared stream from write FIRST on, without end,
//                                  printing each write's number once write() has returned.
//   records_writer lock DB         holds the database's write lock, prints "locked" and keeps
//                                  the lock until its standard input closes.

#include "writestream.h"

#include <iostream>
#include <string>

using namespace velmora;
namespace stream = velmora::test::stream;

namespace {

int writeStream(const QString &path, int first)
{
    SqliteDatabase db(path);
    Session session;
    EntryModel model(session);
    stream::defineScreen(model);
    // Checkpoints every few writes, so that kills land inside checkpoints too.
    db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=16;"));
    RecordStore store(db, model);
    store.createTable();
    for (int i = first;; ++i) {
        stream::write(store, model, i);
        std::cout << i << std::endl; // flushed: the test reads it as "write i has returned"
    }
}

int holdLock(const QString &path)
{
    SqliteDatabase db(path);
    db.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    db.exec(QStringLiteral("COMMIT;"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "write" && argc == 4)
            return writeStream(QString::fromLocal8Bit(argv[2]), std::stoi(argv[3]));
        if (mode == "lock" && argc == 3)
            return holdLock(QString::fromLocal8Bit(argv[2]));
    } catch (const Error &error) {
        std::cerr << error.message().toStdString() << std::endl;
        return 1;
    }
    std::cerr << "usage: records_writer write DB FIRST | lock DB" << std::endl;
    return 2;
}
