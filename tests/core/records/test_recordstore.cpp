/*
 * Exercises the record store against a SQLite file through the shared fixture. It covers creating
 * the vmData table, raising an unversioned file to the current schema version, writing a cell as a
 * whole row and rewriting it, and keying rows by the joined values of the key cells. It also
 * covers finding rows by record, address and count, reading rows back into the grid by their
 * stored row and column, clearing input cells, and round-tripping any character. Most tests change
 * the grid through the fixture's put and commit helpers. They then check the table through stored
 * and rowCount, or the grid and the fake screen after the document's readRecord or clearRecord.
 */
#include "recordstorefixture.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::RecordStoreTest;

namespace {

TEST_F(RecordStoreTest, CreateTableMakesTheRecordTableOnceAndIgnoresRepeats)
{
    // Called twice so the check below shows that a repeat neither fails nor makes a second table;
    // the last step returning false proves there is only one vmData entry.
    store.createTable();
    store.createTable();
    SqliteStatement schema =
        db.prepare(u"select sql from sqlite_master where type='table' and name='vmData';"_s);
    ASSERT_TRUE(schema.step());
    // SQLite keeps the statement as given, but for its leading keywords in capitals.
    const QString expected =
        u"CREATE TABLE vmData (DocID text not null, DocVer text not null, KeyDat text, ScrnID "
        "text not null, Address text not null, "_s
        u"Cnt number, RowNum number, ColNum number, RowCtrl number, CellType text, Dsc text, "
        "Dat text, DataDef text, DataFmt text, "_s
        u"ParamId number, Param text, DateSent text, TimeSent text, StsSend1 text, StsSend2 "
        "text, DevID text, PsnEnt text, DateEnt text, TimeEnt text, RsnCode text,"_s
        u" primary key (DocID, DocVer, KeyDat, ScrnID, Address, Cnt))"_s;
    // Comparing the exact SQL text pins every column, its order and the six-column primary key, so
    // any change to the schema string must change this expectation too.
    EXPECT_EQ(schema.text(0), expected);
    EXPECT_FALSE(schema.step());
}

TEST_F(RecordStoreTest, AFileFromBeforeVersionsKeepsItsRowsAndGetsTheCurrentVersion)
{
    auto version = [](SqliteDatabase &file) {
        SqliteStatement select = file.prepare(u"PRAGMA user_version"_s);
        EXPECT_TRUE(select.step());
        return select.integer(0);
    };
    EXPECT_EQ(version(db), RecordStore::currentSchemaVersion()); // a new file

    // A file written before versions were kept: vmData with a row, user_version 0.
    const QString oldPath = dir.filePath(u"old.db"_s);
    {
        // Scoped so this first connection closes before the file is opened again; the old table
        // has only a subset of today's columns and leaves user_version at 0.
        SqliteDatabase old(oldPath);
        old.exec(u"create table vmData (DocID text not null, DocVer text not null, KeyDat text, "
                 "ScrnID text not null, Address text not null, Cnt number, Dat text);"_s);
        old.exec(u"insert into vmData values ('D','1','k','S','@A',1,'kept');"_s);
    }
    // A fresh connection on the old file: createTable must raise user_version without dropping the
    // existing row, as the reads of Dat below show.
    SqliteDatabase old(oldPath);
    RecordStore oldStore(old, model);
    oldStore.createTable();
    EXPECT_EQ(version(old), RecordStore::currentSchemaVersion());
    SqliteStatement rows = old.prepare(u"select Dat from vmData"_s);
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), u"kept"_s);
    EXPECT_FALSE(rows.step());
}

TEST_F(RecordStoreTest, FirstWriteInsertsTheWholeRow)
{
    // Cell (0,1) is the @A cell, and (0,0) holds the key L1, so this commit lands in the row that
    // stored(L1, @A) reads.
    TCellAttr &cell = model.grid().cell(0, 1);
    cell.DataDefault = u"既定"_s;
    cell.Person = u"山田"_s;
    cell.RC = u"R1"_s;
    // Set only to show that a first write ignores them: the expected row has empty DevID and
    // DateEnt.
    cell.DevID = u"not stored"_s;
    cell.DateInputted = u"not stored"_s;
    commit(0, 1, u"12.50"_s, ENTRY_OUT_OF_RANGE_APPROVED, u"承認理由"_s);

    // Each value carries its SQLite storage type, so integer:0 against text:0 checks that numeric
    // columns are stored as numbers; DataFmt [12.50] is the formatted form of the value the
    // fixture produces.
    const QMap<QString, QString> expected = {
        {u"DocID"_s, u"text:DOC1"_s},    {u"DocVer"_s, u"text:1.0"_s},
        {u"KeyDat"_s, u"text:L1"_s},     {u"ScrnID"_s, u"text:S1"_s},
        {u"Address"_s, u"text:@A"_s},    {u"Cnt"_s, u"integer:0"_s},
        {u"RowNum"_s, u"integer:0"_s},   {u"ColNum"_s, u"integer:1"_s},
        {u"RowCtrl"_s, u"integer:-1"_s}, {u"CellType"_s, u"text:M"_s},
        {u"Dsc"_s, u"text:desc @A"_s},   {u"Dat"_s, u"text:12.50"_s},
        {u"DataDef"_s, u"text:既定"_s},  {u"DataFmt"_s, u"text:[12.50]"_s},
        {u"ParamId"_s, u"integer:4"_s},  {u"Param"_s, u"text:承認理由"_s},
        {u"DateSent"_s, u"text:"_s},     {u"TimeSent"_s, u"text:"_s},
        {u"StsSend1"_s, u"text:0"_s},    {u"StsSend2"_s, u"text:0"_s},
        {u"DevID"_s, u"text:"_s},        {u"PsnEnt"_s, u"text:山田"_s},
        {u"DateEnt"_s, u"text:"_s},      {u"TimeEnt"_s, u"text:"_s},
        {u"RsnCode"_s, u"text:R1"_s},
    };
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s), expected);
}

TEST_F(RecordStoreTest, RewriteUpdatesTheRowAndKeepsItsPlaceTypeAndDescription)
{
    commit(0, 1, u"first"_s);
    // Marks the stored row as sent and entered elsewhere, so the checks below can show that a
    // rewrite resets these columns to empty and 0.
    db.exec(u"update vmData set DateSent='20260101', TimeSent='1200', StsSend1='1', "
            "StsSend2='2', DevID='T9', DateEnt='d', TimeEnt='t';"_s);
    // The same address written from another place, as another type with another description.
    TCellAttr &moved = put(1, 0, u"N"_s, u"@A"_s);
    moved.RowCtrl = 5;
    moved.Desc = u"other"_s;
    // Committed from (1,0), yet the expected row keeps RowNum 0, ColNum 1, RowCtrl -1, type M and
    // the first description; only Dat, DataFmt and ParamId take the new write.
    commit(1, 0, u"second"_s, ENTRY_OUT_OF_RANGE_ACCEPTED);

    // One row, because the rewrite matched the existing primary key instead of inserting.
    EXPECT_EQ(rowCount(), 1);
    const QMap<QString, QString> row = stored(u"L1"_s, u"@A"_s);
    const QList<QPair<QString, QString>> expected = {
        {u"Dat"_s, u"text:second"_s},   {u"DataFmt"_s, u"text:[second]"_s},
        {u"ParamId"_s, u"integer:3"_s}, {u"RowNum"_s, u"integer:0"_s},
        {u"ColNum"_s, u"integer:1"_s},  {u"RowCtrl"_s, u"integer:-1"_s},
        {u"CellType"_s, u"text:M"_s},   {u"Dsc"_s, u"text:desc @A"_s},
        {u"DateSent"_s, u"text:"_s},    {u"TimeSent"_s, u"text:"_s},
        {u"StsSend1"_s, u"text:0"_s},   {u"StsSend2"_s, u"text:0"_s},
        {u"DevID"_s, u"text:"_s},       {u"DateEnt"_s, u"text:"_s},
        {u"TimeEnt"_s, u"text:"_s},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(row.value(column), value) << column.toStdString();
}

TEST_F(RecordStoreTest, KeysSeparateRecordsAndJoinTheValuesOfTheKeyCells)
{
    // The key cell (0,0) holds L1, so this value goes under KeyDat L1.
    commit(0, 1, u"a"_s);
    model.grid().cell(0, 0).Data = u"L2"_s;
    // A new value in the key cell starts a separate record, KeyDat L2.
    commit(0, 1, u"b"_s);
    put(0, 3, u"M"_s, u"@SHIFT"_s, u"夜"_s);
    // With two key addresses, KeyDat becomes their values joined by a semicolon: L2 and 夜 give
    // L2;夜.
    model.setKey(u"@LOT,@SHIFT"_s);
    commit(0, 1, u"c"_s);

    // Three rows, since each distinct KeyDat is its own primary key.
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:a"_s);
    EXPECT_EQ(stored(u"L2"_s, u"@A"_s).value(u"Dat"_s), u"text:b"_s);
    EXPECT_EQ(stored(u"L2;夜"_s, u"@A"_s).value(u"Dat"_s), u"text:c"_s);
}

TEST_F(RecordStoreTest, IncompleteKeyNeitherWritesNorReads)
{
    put(0, 3, u"X"_s, u"@CHK"_s, u"0"_s); // a check box holding 0 reads as empty
    struct Case {
        const char16_t *keys;
        const char16_t *lot;
    };
    // Each case leaves part of the key empty: no key addresses, an empty key cell, an address @B
    // whose cell is empty, or a check box holding 0.
    const Case cases[] = {{u"", u"L1"}, {u"@LOT", u""}, {u"@LOT,@B", u"L1"}, {u"@LOT,@CHK", u"L1"}};
    // A row stored under an empty KeyDat: if an incomplete key counted as empty, the read would
    // pull this value into @A.
    db.exec(u"insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,Dat) "
            "values ('DOC1','1.0','','S1','@A',0,0,1,'stored under no key');"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
        model.setKey(QString::fromUtf16(c.keys));
        model.grid().cell(0, 0).Data = QString::fromUtf16(c.lot);
        commit(0, 1, u"typed"_s);
        document.readRecord();
        // Still only the pre-inserted row, so the commit wrote nothing.
        EXPECT_EQ(rowCount(), 1);
        // The typed value survives readRecord, so the read neither loaded the stored row nor
        // cleared the cell.
        EXPECT_EQ(model.grid().at(0, 1).Data, u"typed"_s);
        EXPECT_TRUE(port.shown.empty());
    }
}

TEST_F(RecordStoreTest, FindMatchesRecordAddressAndCount)
{
    commit(0, 1, u"zero"_s);
    // A second commit at count 2 gives @A two rows, counts 0 and 2.
    model.grid().cell(0, 1).Cnt = 2;
    commit(0, 1, u"two"_s);
    struct Case {
        const char16_t *key;
        const char16_t *address;
        int count;
        bool found;
    };
    // An empty address matches any row of the record whatever the count (7 still matches); count
    // -1 matches any count of the address; otherwise the count must match exactly, so 1 fails.
    const Case cases[] = {
        {u"L1", u"", 0, true},    {u"L1", u"", 7, true},     {u"L9", u"", 0, false},
        {u"L1", u"@A", -1, true}, {u"L1", u"@B", -1, false}, {u"L1", u"@A", 0, true},
        {u"L1", u"@A", 2, true},  {u"L1", u"@A", 1, false},
    };
    for (const Case &c : cases) {
        const QString address = QString::fromUtf16(c.address);
        EXPECT_EQ(
            store.find(u"DOC1"_s, u"1.0"_s, QString::fromUtf16(c.key), u"S1"_s, address, c.count),
            c.found)
            << address.toStdString() << " " << c.count;
    }
    // Version and screen are part of the match: a different DocVer or ScrnID finds nothing.
    EXPECT_FALSE(store.find(u"DOC1"_s, u"2.0"_s, u"L1"_s, u"S1"_s, u"@A"_s, -1));
    EXPECT_FALSE(store.find(u"DOC1"_s, u"1.0"_s, u"L1"_s, u"S2"_s, u"@A"_s, -1));
}

TEST_F(RecordStoreTest, ReadLeavesTheHighestCountInTheCellAndWriteUpdatesThatRow)
{
    commit(0, 1, u"zero"_s);
    model.grid().cell(0, 1).Cnt = 1;
    commit(0, 1, u"one"_s);
    // Resetting count and value in memory, so only the read can bring them back.
    model.grid().cell(0, 1).Cnt = 0;
    model.grid().cell(0, 1).Data.clear();

    document.readRecord();
    // The read chose the count-1 row over count 0, the highest count stored for @A.
    EXPECT_EQ(model.grid().at(0, 1).Cnt, 1);
    EXPECT_EQ(model.grid().at(0, 1).Data, u"one"_s);
    // The cell now has count 1, so this write updates that row instead of adding a third.
    commit(0, 1, u"uno"_s);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s, 1).value(u"Dat"_s), u"text:uno"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s, 0).value(u"Dat"_s), u"text:zero"_s);
}

// Rows of a record may come from elsewhere with only a higher count. Updating "the row of the
// cell's count" would then change nothing and lose the value; the store inserts that row.
TEST_F(RecordStoreTest, WriteWithoutARowOfTheCellsCountStoresANewRow)
{
    model.grid().cell(0, 1).Cnt = 1;
    commit(0, 1, u"from elsewhere"_s);
    model.grid().cell(0, 1).Cnt = 0;
    commit(0, 1, u"typed here"_s);
    // Both rows remain: inserting the count-0 row left the count-1 row untouched.
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s, 0).value(u"Dat"_s), u"text:typed here"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s, 1).value(u"Dat"_s), u"text:from elsewhere"_s);
}

TEST_F(RecordStoreTest, ReadPlacesRowsByTheirStoredRowAndColumn)
{
    put(1, 0, u"M"_s, u"@C"_s);
    put(1, 1, u"M"_s, u"@D"_s);
    put(1, 2, u"M"_s, u"@E"_s, u"untouched"_s);
    // @A lives at (0,1) on this screen but its row says (1,1); @Z has nulls; @Y lies off-grid.
    db.exec(u"insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,Dat,"
            "DataDef,DataFmt,ParamId,Param,DevID,PsnEnt,DateEnt,TimeEnt,RsnCode) values "
            "('DOC1','1.0','L1','S1','@A',3,1,1,'x','dd','fx',4,'why','T1','P','2026/01/02',"
            "'10:00','RC'),"
            "('DOC1','1.0','L1','S1','@Z',NULL,NULL,'',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
            "NULL,NULL),"
            "('DOC1','1.0','L1','S1','@Y',0,9999,0,'lost',NULL,NULL,0,NULL,NULL,NULL,NULL,NULL,"
            "NULL),"
            "('DOC1','1.0','L2','S1','@C',0,1,0,'other key',NULL,NULL,0,NULL,NULL,NULL,NULL,"
            "NULL,NULL);"_s);
    // Nonzero only so that the check below can prove the null ParamId of the @Z row overwrote it
    // with 0.
    model.grid().cell(0, 0).cmdID = 9;

    document.readRecord();
    const TCellAttr &placed = model.grid().at(1, 1);
    EXPECT_EQ(placed.Cnt, 3);
    EXPECT_EQ(placed.Data, u"x"_s);
    EXPECT_EQ(placed.DataDefault, u"dd"_s);
    EXPECT_EQ(placed.DataFormatted, u"fx"_s);
    EXPECT_EQ(placed.cmdID, 4);
    EXPECT_EQ(placed.cmd, u"why"_s);
    EXPECT_EQ(placed.DevID, u"T1"_s);
    EXPECT_EQ(placed.Person, u"P"_s);
    EXPECT_EQ(placed.DateInputted, u"2026/01/02"_s);
    EXPECT_EQ(placed.TimeInputted, u"10:00"_s);
    EXPECT_EQ(placed.RC, u"RC"_s);
    EXPECT_EQ(model.grid().at(0, 1).Data, QString()); // the screen's own @A is not used
    // Null and empty numbers count as 0, null texts as empty.
    EXPECT_EQ(model.grid().at(0, 0).Data, QString());
    EXPECT_EQ(model.grid().at(0, 0).cmdID, 0);
    // (1,0) holds @C, but the only @C row is under key L2, so it stays empty.
    EXPECT_EQ(model.grid().at(1, 0).Data, QString());
    // No row for @E and the @Y row's row 9999 lies outside the grid, so (1,2) keeps its value.
    EXPECT_EQ(model.grid().at(1, 2).Data, u"untouched"_s);
    // Only the two cells that got a row are shown on the screen.
    EXPECT_EQ(port.shown, (std::vector<test::FakeScreen::Place>{{1, 1}, {0, 0}}));
}

TEST_F(RecordStoreTest, ClearEmptiesInputCellsInMemoryOnly)
{
    put(1, 0, u"S"_s, u"@CAP"_s, u"caption"_s);
    put(1, 1, u"Z"_s, u"@OTHER"_s, u"other type"_s);
    // Columns 1 and 2 are committed first; the fields set after the commit change memory only, so
    // clearing must empty them too.
    for (int column : {1, 2}) {
        TCellAttr &cell = model.grid().cell(0, column);
        cell.DataDefault = u"default"_s;
        cell.cmdID = 4;
        cell.cmd = u"reason"_s;
        cell.Person = u"P"_s;
        cell.RC = u"R"_s;
        commit(0, column, u"v"_s + QString::number(column));
        cell.Cnt = 2;
        cell.DevID = u"T"_s;
        cell.DateInputted = u"d"_s;
        cell.TimeInputted = u"t"_s;
    }
    // A text snapshot of the table, used to prove that clearing does not touch the database.
    const QString before = dump();

    document.clearRecord();
    EXPECT_EQ(dump(), before);
    // Every input cell of row 0 is emptied, the key cell (0,0) included, and its count goes back
    // to 0.
    for (int column : {0, 1, 2}) {
        const TCellAttr &cell = model.grid().at(0, column);
        const QStringList emptied = {cell.Data,  cell.DataFormatted, cell.Person,      cell.RC,
                                     cell.DevID, cell.DateInputted,  cell.TimeInputted};
        EXPECT_EQ(emptied.join(QString()), QString()) << column;
        EXPECT_EQ(cell.Cnt, 0);
    }
    // DataDefault, cmdID and cmd survive the clear.
    EXPECT_EQ(model.grid().at(0, 1).DataDefault, u"default"_s);
    EXPECT_EQ(model.grid().at(0, 1).cmdID, 4);
    EXPECT_EQ(model.grid().at(0, 1).cmd, u"reason"_s);
    // Cells of type S and Z keep their data, so clearing applies only to the input type.
    EXPECT_EQ(model.grid().at(1, 0).Data, u"caption"_s);
    EXPECT_EQ(model.grid().at(1, 1).Data, u"other type"_s);
    EXPECT_EQ(port.shown, (std::vector<test::FakeScreen::Place>{{0, 0}, {0, 1}, {0, 2}}));

    model.grid().cell(0, 0).Data = u"L1"_s; // the worker enters the key again
    document.readRecord();
    // The committed values come back once the key is entered again, which shows the clear left the
    // rows in place.
    EXPECT_EQ(model.grid().at(0, 1).Data, u"v1"_s);
    EXPECT_EQ(model.grid().at(0, 2).DataFormatted, u"[v2]"_s);
}

TEST_F(RecordStoreTest, ClearFocusesTheStartCellAndSetsTheKeypad)
{
    put(1, 0, u"S"_s, u"@CAP"_s);
    struct Case {
        const char16_t *start;
        bool keyPadAtStart;
        std::vector<test::FakeScreen::Place> focused;
        std::vector<bool> keyPad;
    };
    // An existing start address gets the focus and the keypad flag whatever its type; an unknown
    // or empty address focuses nothing and sets no keypad.
    const Case cases[] = {
        {u"@B", true, {{0, 2}}, {true}},
        {u"@CAP", false, {{1, 0}}, {false}}, // any type takes the focus
        {u"@NONE", true, {}, {}},
        {u"", true, {}, {}},
    };
    for (const Case &c : cases) {
        // Cleared each case so that every expectation sees only the calls of this clearRecord.
        port.focused.clear();
        port.keyPad.clear();
        model.state().StartAddress = QString::fromUtf16(c.start);
        model.state().keyPadAtStart = c.keyPadAtStart;
        document.clearRecord();
        EXPECT_EQ(port.focused, c.focused) << model.state().StartAddress.toStdString();
        EXPECT_EQ(port.keyPad, c.keyPad) << model.state().StartAddress.toStdString();
    }
}

TEST_F(RecordStoreTest, AnyCharacterIsStoredAndReadBackExactly)
{
    // Quotes, SQL text, separators, placeholders, escapes, control characters, wide and half-width
    // text, a surrogate pair and an embedded NUL, each of which must come back unchanged.
    const QString texts[] = {
        u"it's"_s,
        u"''"_s,
        u"x'); drop table vmData; --"_s,
        u"\"quoted\" and `ticks`"_s,
        u"a;b;c"_s,
        u"back\\slash \\n"_s,
        u"line\nfeed\r\nand\ttab"_s,
        u"?1 :P1 @A $1 %s %1 _"_s,
        u"日本語①ｶﾅ－"_s,
        u"😀"_s,
        u"  spaces  "_s,
        QStringView(u"nul\0inside", 10).toString(),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // DocID and the key also carry the text, so key columns round-trip too and each text gets
        // its own record.
        model.state().DocID = u"D"_s + text;
        model.grid().cell(0, 0).Data = u"K"_s + text;
        TCellAttr &cell = model.grid().cell(0, 1);
        cell.DataDefault = text;
        cell.Person = text;
        cell.RC = text;
        // The fifth argument is stored in Param, which the read returns in cmd.
        commit(0, 1, text, 0, text);
        // Emptied so that only readRecord can refill these fields.
        cell.Data.clear();
        cell.DataFormatted.clear();
        cell.DataDefault.clear();
        cell.Person.clear();
        cell.RC.clear();
        cell.cmd.clear();

        document.readRecord();
        EXPECT_EQ(cell.Data, text);
        EXPECT_EQ(cell.DataFormatted, u"["_s + text + u"]"_s);
        EXPECT_EQ(cell.DataDefault, text);
        EXPECT_EQ(cell.Person, text);
        EXPECT_EQ(cell.RC, text);
        EXPECT_EQ(cell.cmd, text);
        // Finding the row by the same unusual strings shows that matching on key columns keeps
        // them exactly.
        EXPECT_TRUE(store.find(u"D"_s + text, u"1.0"_s, u"K"_s + text, u"S1"_s, u"@A"_s, 0));
    }
    // One row per text, because each DocID differs.
    EXPECT_EQ(rowCount(), static_cast<int>(std::size(texts)));
}

} // namespace
