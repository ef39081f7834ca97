// A separate process for the record store's crash and lock tests.
//   records_writer write DB FIRST  writes the shared stream from write FIRST on, without end,
//                                  printing each write's number once write() has returned.
//   records_writer lock DB         holds the database's write lock, prints "locked" and keeps
//                                  the lock until its standard input closes.

#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "writestream.h"

#include <iostream>
#include <string>

using namespace velmora;
namespace stream = velmora::test::stream;

namespace {

void defineStreamScreen(EntryModel &model)
{
    model.state().DocID = stream::docId();
    model.state().DocVer = stream::docVer();
    model.state().ScrnID = stream::screenId();
    for (int c = 0; c <= stream::Cells; ++c) {
        TCellAttr &cell = model.grid().cell(0, c);
        cell.Column = c;
        cell.setCellType(c == 0 ? QStringLiteral("C") : QStringLiteral("M"));
        cell.Address = c == 0 ? stream::keyAddress() : stream::address(c);
    }
    model.setKey(stream::keyAddress());
}

int writeStream(const QString &path, int first)
{
    SqliteDatabase db(path);
    Session session;
    EntryModel model(session);
    defineStreamScreen(model);
    RecordStore store(db, model, nullptr);
    store.createTable();
    for (int i = first;; ++i) {
        model.grid().cell(0, 0).Data = stream::lot(i);
        TCellAttr &cell = model.grid().cell(0, stream::column(i));
        cell.Data = stream::value(i);
        cell.DataFormatted = cell.Data;
        store.write(0, stream::column(i), 0, QString());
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
