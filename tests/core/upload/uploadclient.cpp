// One upload run of a terminal in a process of its own:
//   upload_client DB BASEURL SCRIPT ID KEYFILE
// Exits 0 when every row was confirmed, 1 otherwise.

#include "core/records/sqlitedatabase.h"
#include "core/upload/httpuploadtransport.h"
#include "core/upload/uploader.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: upload_client DB BASEURL SCRIPT ID KEYFILE\n");
        return 2;
    }
    velmora::SqliteDatabase db(args[1]);
    velmora::HttpOptions options;
    options.timeoutMs = 30000;
    velmora::HttpUploadTransport transport(QUrl(args[2]), options);
    velmora::UploadSigner signer(args[4], velmora::UploadKey::read(args[5]));
    velmora::UploadTarget target;
    target.script = args[3];
    velmora::Uploader uploader(db, transport, signer, target);
    std::printf("uploading\n");
    std::fflush(stdout);
    const velmora::UploadRun run = uploader.run();
    std::printf("%s\n", qPrintable(run.succeeded ? QStringLiteral("done") : run.failure));
    return run.succeeded ? 0 : 1;
}
