// velmora-demo-records: inspection records for trying the console, entered as a terminal would
// and sent by the terminal's own uploader.
//
//   velmora-demo-records --packages DIR --db VM.DB --records N [--terminal ID]
//                        [--upload SCRIPT_FOLDER_URL --key-file FILE] [--seed S]
//
// Writes N records of the demo inspection sheet (both screens: header, five samples, the
// thickness measurements) through the terminal's record store into VM.DB, so every value has
// its history row; a few values lie outside their limits (accepted by the worker, or approved
// with a reason by a supervisor) and a few are corrected after entry. The records are dated over
// the last days, one every five hours. With --upload the terminal's uploader then sends VM.DB to
// SCRIPT_FOLDER_URL + "upload.php", signed with the terminal's key (FILE holds it as 64 hex
// characters, as the console shows it when the terminal is registered).

#include "core/common/error.h"
#include "core/entry/entrydocument.h"
#include "core/format/changedataformat.h"
#include "core/model/entrymodel.h"
#include "core/model/session.h"
#include "core/package/screenloader.h"
#include "core/records/recordstore.h"
#include "core/records/sqlitedatabase.h"
#include "core/screen/screenport.h"
#include "core/upload/httpuploadtransport.h"
#include "core/upload/uploader.h"
#include "core/upload/uploadsigner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QUrl>

#include <cstdio>
#include <random>

using namespace velmora;

namespace {

const QString DocumentId = QStringLiteral("KS-1021");
const QString Group = QStringLiteral("G001");
const QStringList Workers = {QStringLiteral("山田 太郎"), QStringLiteral("佐藤 花子"),
                             QStringLiteral("鈴木 一郎")};
// The supervisor who approves the values outside their approval limits.
const Approver Supervisor{QStringLiteral("S001"), QStringLiteral("高橋 誠")};

// The records are written without a screen: nothing is shown, no line runs that would ask the
// worker, and a question would be answered as if its box had been closed.
class NoScreen final : public ScreenPort, private Dialogs
{
public:
    Dialogs &dialogs() override { return *this; }
    void cellValueChanged(int, int, ValueView) override {}
    void showEditText(int, int, const QString &) override {}
    void setCellChecked(int, int, bool) override {}
    void setCellColors(int, int, const ColorPair &) override {}
    void flashCell(int, int, const ColorPair &, const ColorPair &) override {}
    void setListItems(int, int, const QStringList &) override {}
    void focusCell(int, int) override {}
    void showKeyPad(bool) override {}
    void showKeyFaces(const QString &, const QString &, int) override {}
    void showDescription(const QString &) override {}
    void showEntryBuffer(const QString &) override {}
    void switchToScreen(const QString &) override {}
    void leaveScreen() override {}
    void setScreenListEnabled(bool) override {}
    void lockScreen() override {}
    void showCellPicture(int, int, const QString &) override {}
    void openInViewer(const QString &) override {}
    void showChart(const ChartInput &) override {}
    bool takePhoto(const QString &) override { return false; }
    bool drawNote(const QString &, const QString &, const QString &) override { return false; }

private:
    QuestionAnswer askYesNo(const QString &, const QString &, const QString &) override
    {
        return QuestionAnswer::Closed;
    }
    bool askWarning(const QString &, const QString &) override { return false; }
    void showMessage(const QString &) override {}
    void showInformation(const QString &, const QString &) override {}
    void showError(const QString &message) override
    {
        std::fprintf(stderr, "velmora-demo-records: %s\n", qPrintable(message));
    }
    Acceptance askAcceptance(const QString &) override { return Acceptance::Closed; }
    ApprovalAnswer runApproval(const ApprovalRequest &) override { return {}; }
};

// One screen of the demo document loaded as the entry screen loads it, and written through its
// entry document and record store as the input cycle writes a committed value.
class ScreenWriter
{
public:
    ScreenWriter(SqliteDatabase &db, Session &session, const QString &packages,
                 const QString &screen)
        : m_document(session, db, m_screen)
    {
        EntryModel &model = m_document.model();
        model.state().DocID = DocumentId;
        model.state().ScrnID = screen;
        loadScreenDefinition(model, packages, Group);
        m_document.records().createTable();
    }

    void setTerminal(const QString &id) { m_document.records().setTerminalId(id); }

    // Stores a value as entered by `person`; a kind of entry other than 0 marks a value outside
    // its limits (3 accepted, 4 approved by `approver` with the reason).
    void enter(const QString &address, const QString &value, const QString &person, int kind = 0,
               const QString &reason = QString(), const Approver &approver = {})
    {
        EntryModel &model = m_document.model();
        if (!model.GetCellInfoTemp(address, kNoTag))
            throw Error(QStringLiteral("the demo document has no cell %1").arg(address));
        const TCellInfo &info = model.session().CellInfoTemp;
        const CellPlace place{info.Row, info.Column};
        TCellAttr &cell = model.grid().cell(info.Row, info.Column);
        m_document.takeInput(place, value, ChangeDataFormat(cell.CellType, value, cell.Format));
        cell.Person = person;
        m_document.setEntryKind(place, kind);
        m_document.records().write(info.Row, info.Column, kind, reason, approver);
    }

private:
    NoScreen m_screen;
    EntryDocument m_document;
};

QString decimals(double value, int places)
{
    return QString::number(value, 'f', places);
}

// The demo records are dated back, one every five hours up to now.
QDateTime enteredAt(int index, int records)
{
    return QDateTime::currentDateTime().addSecs(-qint64(records - index) * 5 * 3600);
}

void writeRecord(ScreenWriter &s01, ScreenWriter &s02, int index, const QDateTime &at,
                 std::mt19937 &random)
{
    std::normal_distribution<double> sizeA(25.0, 0.016);
    std::normal_distribution<double> sizeB(12.5, 0.009);
    std::normal_distribution<double> thickness(1.21, 0.025);
    const QString worker = Workers[index % Workers.size()];
    const QString lot = QString::number(4200 + index);
    s01.enter(QStringLiteral("@HINBAN"), QStringLiteral("BR100A"), worker);
    s01.enter(QStringLiteral("@LOT"), lot, worker);
    s01.enter(QStringLiteral("@KENSABI"), at.toString(QStringLiteral("yyyyMMdd")), worker);
    s01.enter(QStringLiteral("@KENSASHA"), worker, worker);
    s01.enter(QStringLiteral("@START"), at.toString(QStringLiteral("HHmm")), worker);
    s01.enter(QStringLiteral("@KOTEI"), QStringLiteral("工程内検査"), worker);
    s01.enter(QStringLiteral("@LINE"), index % 2 ? QStringLiteral("A2") : QStringLiteral("A1"),
              worker);
    double sumA = 0;
    double sumB = 0;
    for (int sample = 1; sample <= 5; ++sample) {
        const QString n = QString::number(sample);
        double a = sizeA(random);
        int kind = 0;
        QString reason;
        if (index % 9 == 4 && sample == 2) { // outside the warning limits, accepted
            a = 25.058;
            kind = 3;
        } else if (index % 13 == 6 && sample == 3) { // outside the approval limits, approved
            a = 25.112;
            kind = 4;
            reason = QStringLiteral("測定器を校正し再測定済み");
        }
        if (index % 7 == 3 && sample == 1) // a value corrected after entry
            s01.enter(u"@A"_qs + n, decimals(a + 0.3, 3), worker);
        s01.enter(u"@A"_qs + n, decimals(a, 3), worker, kind, reason,
                  kind == 4 ? Supervisor : Approver{});
        const double b = sizeB(random);
        s01.enter(u"@B"_qs + n, decimals(b, 3), worker);
        s01.enter(u"@X"_qs + n, QStringLiteral("1"), worker);
        s01.enter(u"@J"_qs + n, QStringLiteral("合格"), worker);
        sumA += a;
        sumB += b;
    }
    s01.enter(QStringLiteral("@MEANA"), decimals(sumA / 5, 4), worker);
    s01.enter(QStringLiteral("@MEANB"), decimals(sumB / 5, 4), worker);
    s02.enter(QStringLiteral("@HINBAN"), QStringLiteral("BR100A"), worker);
    s02.enter(QStringLiteral("@LOT"), lot, worker);
    s02.enter(QStringLiteral("@TEMP"), decimals(21.0 + index % 5 * 0.4, 1), worker);
    s02.enter(QStringLiteral("@HUMID"), QString::number(45 + index % 11), worker);
    for (int point = 1; point <= 8; ++point) {
        const double t = thickness(random);
        s02.enter(u"@P"_qs + QString::number(point), decimals(t, 3), worker);
        s02.enter(u"@UM"_qs + QString::number(point), QString::number(qRound(t * 1000)), worker);
    }
}

// The history rows carry the time of writing: it becomes the time each record is dated.
void dateBack(SqliteDatabase &db, int records)
{
    SqliteStatement update = db.prepare(QStringLiteral(
        "update vmAudit set DateAud=?1, TimeAud=?2 || substr(TimeAud, 9) where KeyDat=?3;"));
    for (int index = 0; index < records; ++index) {
        const QDateTime at = enteredAt(index, records);
        update.reset();
        update.bind(1, at.toString(QStringLiteral("yyyy-MM-dd")));
        update.bind(2, at.toString(QStringLiteral("HH:mm:ss")));
        update.bind(3, QStringLiteral("BR100A;") + QString::number(4200 + index));
        update.run();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption packages(QStringLiteral("packages"), QStringLiteral("package folder"),
                                      QStringLiteral("DIR"));
    const QCommandLineOption database(QStringLiteral("db"), QStringLiteral("the vm.db to fill"),
                                      QStringLiteral("FILE"));
    const QCommandLineOption records(QStringLiteral("records"), QStringLiteral("how many"),
                                     QStringLiteral("N"), QStringLiteral("40"));
    const QCommandLineOption terminal(QStringLiteral("terminal"), QStringLiteral("terminal ID"),
                                      QStringLiteral("ID"), QStringLiteral("T-01"));
    const QCommandLineOption upload(QStringLiteral("upload"),
                                    QStringLiteral("send to this script folder"),
                                    QStringLiteral("URL"));
    const QCommandLineOption keyFile(QStringLiteral("key-file"),
                                     QStringLiteral("the terminal's upload key"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"),
                                  QStringLiteral("S"), QStringLiteral("7"));
    for (const auto &option : {packages, database, records, terminal, upload, keyFile, seed})
        parser.addOption(option);
    parser.process(app);
    const int count = parser.value(records).toInt();
    if (!parser.isSet(packages) || !parser.isSet(database) || count < 1 ||
        parser.isSet(upload) != parser.isSet(keyFile)) {
        std::fprintf(stderr, "velmora-demo-records: give --packages, --db and --records N, and "
                             "--key-file with --upload\n");
        return 2;
    }
    try {
        SqliteDatabase db(parser.value(database));
        Session session;
        session.Key = {QStringLiteral("@HINBAN"), QStringLiteral("@LOT")};
        const QString folder = QDir(parser.value(packages)).absolutePath() + u'/';
        ScreenWriter s01(db, session, folder, QStringLiteral("S01"));
        ScreenWriter s02(db, session, folder, QStringLiteral("S02"));
        s01.setTerminal(parser.value(terminal));
        s02.setTerminal(parser.value(terminal));
        std::mt19937 random(parser.value(seed).toUInt());
        for (int index = 0; index < count; ++index)
            writeRecord(s01, s02, index, enteredAt(index, count), random);
        dateBack(db, count);
        std::printf("%d records written to %s\n", count, qPrintable(parser.value(database)));
        if (!parser.isSet(upload))
            return 0;
        HttpOptions options;
        options.timeoutMs = 60000;
        HttpUploadTransport transport(QUrl(parser.value(upload)), options);
        UploadSigner signer(parser.value(terminal), UploadKey::read(parser.value(keyFile)));
        Uploader uploader(db, transport, signer);
        const UploadRun run = uploader.run();
        if (!run.succeeded) {
            std::fprintf(stderr, "velmora-demo-records: upload failed: %s\n",
                         qPrintable(run.failure));
            return 1;
        }
        std::printf("%d rows uploaded\n", run.marked);
    } catch (const Error &e) {
        std::fprintf(stderr, "velmora-demo-records: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
