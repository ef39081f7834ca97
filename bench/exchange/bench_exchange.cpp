// A "da.execphp" read of 20 fields of a part (finding the group's cells, building and
// substituting the lists, encoding, the request, framing, cutting the answer, storing 20 values
// with settext) against a bare Qt Network POST of the same body to the same script, read whole,
// interleaved round by round in one run. Both talk to the example server (php -S) on a private
// MariaDB, which the benchmark starts through the test fixtures' scripts unless an address of
// a running server's script folder is given: bench_exchange [http://127.0.0.1:PORT/vmdb/].
#include "core/commands/commandrunner.h"
#include "core/entry/entrydocument.h"
#include "core/exchange/formencoding.h"
#include "core/exchange/httpclient.h"
#include "core/exchange/serveranswer.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/fixtureport.h"
#include "support/gridcells.h"
#include "support/rounds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace velmora;

namespace {

// Each side's figure in a round is the median of this many single timed calls, so one slow request
// cannot set the round's figure alone.
constexpr int kCallsPerRound = 20;

// Order matters: field i goes to the cell at row 1 + i with address @F{i}, and sameBody lists the
// pairs in this same order; part_code is both the key's field and the last data field.
const QStringList kFields{
    QStringLiteral("part_name"),  QStringLiteral("material"), QStringLiteral("maker"),
    QStringLiteral("drawing_no"), QStringLiteral("revision"), QStringLiteral("unit"),
    QStringLiteral("weight"),     QStringLiteral("length"),   QStringLiteral("width"),
    QStringLiteral("height"),     QStringLiteral("color"),    QStringLiteral("finish"),
    QStringLiteral("tolerance"),  QStringLiteral("spec_min"), QStringLiteral("spec_max"),
    QStringLiteral("location"),   QStringLiteral("supplier"), QStringLiteral("lead_days"),
    QStringLiteral("remarks"),    QStringLiteral("part_code")};

// One key cell of group P at row 0 holding P-100, then one empty data cell per field in rows 1 to
// 20 of the same group; main later checks that the read filled row 1.
void buildScreen(EntryModel &model)
{
    TCellAttr &key = test::putCell(model, 0, 0, QStringLiteral("M"), QStringLiteral("@PART"),
                                   QStringLiteral("P-100"));
    key.DaGroupID = QStringLiteral("P");
    key.DaFieldType = QStringLiteral("K");
    key.DaFieldName = QStringLiteral("part_code");
    for (int i = 0; i < kFields.size(); ++i) {
        TCellAttr &cell =
            test::putCell(model, 1 + i, 0, QStringLiteral("M"), QStringLiteral("@F%1").arg(i));
        cell.DaGroupID = QStringLiteral("P");
        cell.DaFieldType = QStringLiteral("D");
        cell.DaFieldName = kFields[i];
    }
}

// The body the command sends, built once for the bare request.
QByteArray sameBody()
{
    // Pairs of cell address and field name, e.g. i = 0 gives "@F0:part_name".
    QStringList data;
    for (int i = 0; i < kFields.size(); ++i)
        data << QStringLiteral("@F%1:%2").arg(i).arg(kFields[i]);
    // The key part "P-100:part_code" and the joined data list are each wrapped in kStx and kEtx
    // before keyValueBody encodes them.
    return keyValueBody(kStx + QStringLiteral("P-100:part_code") + kEtx,
                        kStx + data.join(u',') + kEtx);
}

// Blocks on a local event loop until the reply finishes, then returns the whole answer; the
// unique_ptr deletes the reply when it returns.
QByteArray barePost(QNetworkAccessManager &manager, const QUrl &url, const QByteArray &body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->readAll();
}

// Scripts are taken from tests/support under the source folder; a crash, a non-zero exit or a
// script still running after 120 s counts as failure.
bool runScript(const QString &script, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/") + script, arguments);
    process.waitForFinished(120000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir servers;
    const QString mariadbDir = servers.filePath(QStringLiteral("mariadb"));
    const QString phpDir = servers.filePath(QStringLiteral("php"));
    // With a folder given, started stays false, so this run neither starts nor stops any server.
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool started = false;
    if (folder.isEmpty()) {
        // MariaDB must come first: the PHP server is given its folder, and the && skips the PHP
        // start if MariaDB failed.
        started = runScript(QStringLiteral("mariadb.sh"), {QStringLiteral("start"), mariadbDir}) &&
                  runScript(QStringLiteral("phpserver.sh"),
                            {QStringLiteral("start"), phpDir, mariadbDir});
        if (!started) {
            std::fprintf(stderr, "could not start MariaDB and php -S\n");
            return 1;
        }
        // The port is read from the PHP server's env file; the trailing slash lets the script name
        // be appended to the folder below.
        folder = QStringLiteral("http://127.0.0.1:%1/vmdb/")
                     .arg(test::fixturePort(phpDir + QStringLiteral("/env")));
    }

    // The inner block destroys the document, HTTP client and network manager before the servers
    // are stopped at the end.
    int status = 0;
    {
        QTemporaryDir dir;
        SqliteDatabase db(dir.filePath(QStringLiteral("vm.db")));
        Session session;
        test::FakeScreen screen;
        EntryDocument document(session, db, screen);
        EntryModel &model = document.model();
        document.records().createTable();
        CommandRunner &runner = document.runner();
        HttpClient http;
        // The runner's HTTP requests go through this client, which must outlive every ExecCommand
        // below.
        runner.setHttpTransport(&http);
        model.state().httpAddress = folder;
        model.state().httpUse = true;
        buildScreen(model);
        // Reads group P through parts_read.php, the script the bare request also posts to.
        const QString line = QStringLiteral(R"(da.execphp("read","P","parts_read.php"))");
        QNetworkAccessManager manager;
        const QUrl url(folder + QStringLiteral("parts_read.php"));
        const QByteArray body = sameBody();

        auto exchange = [&] { runner.ExecCommand(line); };
        auto bare = [&] { barePost(manager, url, body); };
        // Both sides run three times before any check or timing.
        for (int i = 0; i < 3; ++i) { // warm-up: connections, PHP's opcode cache
            exchange();
            bare();
        }
        // Row 1 holds part_name; an empty value or any error or message on the fake screen means
        // the read failed, and nothing is timed.
        const QString name = model.grid().at(1, 0).Data;
        if (name.isEmpty() || !screen.errors.isEmpty() || !screen.messages.isEmpty()) {
            std::fprintf(stderr, "the exchange did not read the part: %s\n",
                         qPrintable(screen.errors.join(u'|') + screen.messages.join(u'|')));
            status = 1;
        } else {
            // Each side's measure in a round: the median time of one call over several calls.
            auto perCall = [](const auto &call) {
                std::vector<double> times;
                for (int i = 0; i < kCallsPerRound; ++i)
                    times.push_back(bench::timeMs(call));
                return bench::median(times);
            };
            // The two sides take turns round by round, so load on the machine falls on both alike.
            const bench::Rounds rounds =
                bench::interleave([&] { return perCall(exchange); }, [&] { return perCall(bare); });
            const QByteArray label =
                QStringLiteral("da.execphp read of %1 fields").arg(kFields.size()).toUtf8();
            bench::printComparison(label.constData(), "bare Qt Network POST of the same body", "ms",
                                   rounds);
            bench::printRatioLine(rounds.medianRatio());
        }
    }
    // Stops the servers in reverse order, and only if this run started them.
    if (started) {
        runScript(QStringLiteral("phpserver.sh"), {QStringLiteral("stop"), phpDir});
        runScript(QStringLiteral("mariadb.sh"), {QStringLiteral("stop"), mariadbDir});
    }
    return status;
}
