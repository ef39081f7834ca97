#include "core/upload/uploader.h"

#include "core/common/error.h"
#include "core/media/mediapaths.h"
#include "core/records/recordschema.h"
#include "core/upload/uploadtransport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>

#include <cerrno>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace velmora {
namespace {

constexpr char Stx = '\x02';
constexpr char Etx = '\x03';
// Room in a request's body for the key and the signature beside the batch.
constexpr qint64 KeyRoom = 1024;

// The payload between the first STX and the first ETX after it; null when framing is missing.
QByteArray payload(const QByteArray &body)
{
    const qsizetype start = body.indexOf(Stx);
    const qsizetype end = start < 0 ? -1 : body.indexOf(Etx, start + 1);
    if (end < 0)
        return QByteArray();
    return body.mid(start + 1, end - start - 1);
}

QString refusedReason(const QByteArray &code)
{
    return QStringLiteral("サーバーが受け付けませんでした（%1）").arg(QString::fromUtf8(code));
}

// A picture file as it is now: its bytes and their SHA-256, or nothing when there is none.
struct PictureFile {
    QByteArray bytes;
    QString sha256;
};

std::optional<PictureFile> readPicture(const QString &folder, const QString &photoId)
{
    QString path;
    try {
        path = photoFile(folder, photoId);
    } catch (const Error &) {
        return std::nullopt; // an ID that names no file of the folder: no picture to send
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PictureFile picture{file.readAll(), {}};
    picture.sha256 = QString::fromLatin1(
        QCryptographicHash::hash(picture.bytes, QCryptographicHash::Sha256).toHex());
    return picture;
}

} // namespace

struct Uploader::Sent {
    bool ok = true;
    int marked = 0;
    int refused = 0;
    QString failure;

    Sent &operator+=(const Sent &other)
    {
        ok = ok && other.ok;
        marked += other.marked;
        refused += other.refused;
        if (failure.isEmpty())
            failure = other.failure;
        return *this;
    }
    static Sent failed(const QString &why) { return {false, 0, 0, why}; }
};

// The uploader's writes only mark rows sent and keep its own state, and each of them can be
// lost and done again: a lost mark sends its rows once more, and the server replaces its copy
// (records by their whole key, history rows by their AuditID), so nothing is stored twice. Its
// commits therefore skip the flush to the disk and hold the write lock for under a millisecond, not
// for the length of a flush. In the write-ahead log this costs the records nothing: the log is
// one sequence, and the flush of the next commit of a value carries every commit before it.
// Another journal mode keeps the full flush.
void Uploader::prepareConnection(SqliteDatabase &db)
{
    SqliteStatement mode = db.prepare(QStringLiteral("PRAGMA journal_mode;"));
    if (mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        db.exec(QStringLiteral("PRAGMA synchronous=NORMAL;"));
}

// The uploader's commits leave the log to grow (a checkpoint in a commit would run inside a
// step, with the worker's commit waiting for it); between batches it writes the log back into
// vm.db itself, long before a commit of the worker's would reach the threshold of 1,000 pages and
// do it. The worker's connection keeps that threshold, so the log cannot grow without bound.
Uploader::Uploader(SqliteDatabase &db, UploadTransport &transport, UploadSigner &signer,
                   UploadTarget target)
    : m_db(db), m_transport(transport), m_signer(signer), m_target(std::move(target)), m_ledger(db)
{
    sqlite3_wal_hook(
        m_db.handle(),
        [](void *frames, sqlite3 *, const char *, int logFrames) {
            *static_cast<int *>(frames) = logFrames;
            return SQLITE_OK;
        },
        &m_logFrames);
}

Uploader::~Uploader()
{
    sqlite3_wal_autocheckpoint(m_db.handle(), DefaultCheckpointPages);
}

// A passive checkpoint neither waits for nor blocks a writer; it starts once no commit of the
// worker's is in progress, so that the two share the disk as little as they can.
void Uploader::writeBackLogIfDue()
{
    if (m_logFrames < m_target.checkpointPages)
        return;
    m_gate.waitForNoCommit();
    m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE);"));
    m_logFrames = 0;
}

// The log is written back just before a batch is marked, so that the first commit after it,
// which starts the log anew and flushes its header, is one of the uploader's own.
int Uploader::markSent(const UploadBatch &batch, const QDateTime &when)
{
    writeBackLogIfDue();
    return m_ledger.markSent(batch, when);
}

// Ten steps of niceness below the program leave the uploader a tenth of what the screen's
// thread gets while both are busy, and all of the processor while the screen waits. It stays
// out of the idle class, which could keep the uploader from finishing a mark (and so hold the
// write lock) for as long as anything else runs.
void Uploader::lowerThreadPriority()
{
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(current + ThreadNicenessStep, 19));
}

UploadRun Uploader::run()
{
    UploadRun total;
    try {
        // The tables may be newer than the file (no entry screen opened since an update).
        RecordSchema::upgrade(m_db);
        for (;;) {
            UploadBatch batch =
                UploadBatch::readUnsent(m_db, m_target.batchRows, m_target.batchBytes - KeyRoom);
            if (batch.isEmpty())
                break;
            int pictureRefusals = 0;
            const QString pictureFailure = sendPictures(batch, pictureRefusals);
            total.refused += pictureRefusals;
            if (!pictureFailure.isEmpty()) {
                total.failure = pictureFailure;
                return total;
            }
            const Sent sent = batch.isEmpty() ? Sent{} : send(batch);
            total.marked += sent.marked;
            total.refused += sent.refused;
            if (!sent.ok) {
                total.failure = sent.failure;
                return total;
            }
            if (sent.marked + sent.refused + pictureRefusals == 0)
                break;
        }
        m_ledger.setLastSuccess(QDateTime::currentDateTime());
    } catch (const Error &error) {
        total.failure = error.message();
        return total;
    }
    total.succeeded = true;
    return total;
}

Uploader::Sent Uploader::send(const UploadBatch &batch)
{
    const TransportAnswer answer =
        m_transport.post(m_target.script, m_signer.body({}, batch.toJson()));
    if (!answer.delivered) {
        if (answer.tooLarge)
            return narrow(batch, QStringLiteral("サーバーには大きすぎます（HTTP 413）"));
        return Sent::failed(answer.failure);
    }
    const QByteArray code = payload(answer.body);
    if (code == "C")
        return {true, markSent(batch, QDateTime::currentDateTime()), 0, {}};
    if (code.startsWith('R'))
        return setAsideListed(batch, QString::fromUtf8(code.mid(1)));
    if (code == "E")
        return narrow(batch, refusedReason(code));
    if (code == "A")
        return Sent::failed(QStringLiteral("サーバーがこの端末を認めませんでした（A）"));
    return Sent::failed(code.isNull() ? QStringLiteral("サーバーの応答が読めません")
                                      : refusedReason(code));
}

// The server refused the whole request: halves find the rows it refuses; a single row is
// set aside with the reason.
Uploader::Sent Uploader::narrow(const UploadBatch &batch, const QString &reason)
{
    if (batch.size() <= 1)
        return setAsideAll(batch, reason);
    const auto [first, second] = batch.split();
    Sent sent = send(first);
    if (sent.ok)
        sent += send(second);
    return sent;
}

Uploader::Sent Uploader::setAsideAll(const UploadBatch &batch, const QString &reason)
{
    std::vector<std::pair<const UploadRow *, QString>> records;
    std::vector<std::pair<const UploadRow *, QString>> audit;
    for (const UploadRow &row : batch.records)
        records.emplace_back(&row, reason);
    for (const UploadRow &row : batch.audit)
        audit.emplace_back(&row, reason);
    m_ledger.setAside(records, audit, QDateTime::currentDateTime());
    return {true, 0, int(batch.size()), {}};
}

// "R" + {"records": [[index, reason], ...], "audit": [...]}: every other row was stored.
Uploader::Sent Uploader::setAsideListed(const UploadBatch &batch, const QString &answer)
{
    const QJsonObject listed = QJsonDocument::fromJson(answer.toUtf8()).object();
    UploadBatch stored = batch;
    std::vector<std::pair<const UploadRow *, QString>> refused[2];
    const std::pair<const char *, const std::vector<UploadRow> *> tables[2] = {
        {"records", &batch.records}, {"audit", &batch.audit}};
    std::vector<bool> isRefused[2] = {std::vector<bool>(batch.records.size()),
                                      std::vector<bool>(batch.audit.size())};
    for (int t = 0; t < 2; ++t) {
        for (const QJsonValue &item : listed.value(QLatin1String(tables[t].first)).toArray()) {
            const qint64 index = item.toArray().at(0).toInteger(-1);
            if (index < 0 || index >= qint64(tables[t].second->size()) || isRefused[t][index])
                continue;
            isRefused[t][index] = true;
            refused[t].emplace_back(&(*tables[t].second)[std::size_t(index)],
                                    item.toArray().at(1).toString());
        }
    }
    if (refused[0].empty() && refused[1].empty())
        return Sent::failed(QStringLiteral("サーバーの応答が読めません"));
    stored.records.clear();
    stored.audit.clear();
    for (std::size_t i = 0; i < batch.records.size(); ++i)
        if (!isRefused[0][i])
            stored.records.push_back(batch.records[i]);
    for (std::size_t i = 0; i < batch.audit.size(); ++i)
        if (!isRefused[1][i])
            stored.audit.push_back(batch.audit[i]);
    const QDateTime now = QDateTime::currentDateTime();
    m_ledger.setAside(refused[0], refused[1], now);
    return {true, markSent(stored, now), int(refused[0].size() + refused[1].size()), {}};
}

// Sends the pictures the batch's records name that the server does not have yet, and notes
// their SHA-256 in the rows. A record whose picture the server refuses is set aside and leaves
// the batch. Returns why the pictures could not go, or nothing.
QString Uploader::sendPictures(UploadBatch &batch, int &refused)
{
    std::vector<UploadRow> kept;
    std::vector<std::pair<const UploadRow *, QString>> setAside;
    std::map<QString, QString> refusedPictures; // photo ID: reason
    for (UploadRow &row : batch.records) {
        if (row.photoId.isEmpty()) {
            kept.push_back(std::move(row));
            continue;
        }
        const std::optional<PictureFile> picture = readPicture(m_target.pictureFolder, row.photoId);
        const bool known = refusedPictures.count(row.photoId) > 0;
        if (picture && !known && !m_ledger.pictureSent(picture->sha256)) {
            const QJsonObject key{{QStringLiteral("sha256"), picture->sha256},
                                  {QStringLiteral("bytes"), qint64(picture->bytes.size())}};
            const TransportAnswer answer = m_transport.post(
                m_target.pictureScript, m_signer.body(key, picture->bytes.toBase64()));
            const QByteArray code = answer.delivered ? payload(answer.body) : QByteArray();
            if (code == "C") {
                m_ledger.notePictureSent(picture->sha256, QDateTime::currentDateTime());
            } else if (code == "E" || answer.tooLarge) {
                refusedPictures[row.photoId] =
                    QStringLiteral("写真 %1 をサーバーが受け付けませんでした").arg(row.photoId);
            } else {
                return answer.delivered ? refusedReason(code) : answer.failure;
            }
        }
        if (picture && refusedPictures.count(row.photoId) == 0)
            row.picture = picture->sha256;
        kept.push_back(std::move(row));
    }
    batch.records.clear();
    std::vector<UploadRow> aside;
    for (UploadRow &row : kept) {
        const auto found = refusedPictures.find(row.photoId);
        (found == refusedPictures.end() ? batch.records : aside).push_back(std::move(row));
    }
    for (const UploadRow &row : aside)
        setAside.emplace_back(&row, refusedPictures[row.photoId]);
    m_ledger.setAside(setAside, {}, QDateTime::currentDateTime());
    refused = int(aside.size());
    return QString();
}

int Uploader::unsentRecords()
{
    return unsentRecordCount(m_db);
}

std::chrono::seconds Uploader::nextDelay(int failuresInARow, std::chrono::seconds interval)
{
    using std::chrono::seconds;
    if (failuresInARow <= 0)
        return interval;
    const seconds longest = std::max(interval, seconds(600));
    const int doublings = std::min(failuresInARow - 1, 16);
    return std::min(seconds(5) * (1 << doublings), longest);
}

} // namespace velmora
