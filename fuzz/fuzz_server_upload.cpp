// Bodies posted to the picture upload ("/inc/app_upload.php"): a multipart form with the seeds'
// boundary when the body starts with one, else a form-encoded deletion. The seeds' sessions are
// open, so uploads and deletions reach the store and the picture folders.
#include "fuzz/serverfixture.h"
#include "pictureuploads.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ormsvale::server;
    auto &server = fuzzServerWithSessions();
    HttpRequest request;
    request.method = "POST";
    request.path = QLatin1String(kPictureUploadPath);
    request.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    request.headers.append(
        {"content-type", request.body.startsWith("--")
                             ? QByteArray("multipart/form-data; boundary=----OrmsvaleFormBoundaryTEST")
                             : QByteArray("application/x-www-form-urlencoded")});
    const HttpResponse response = answerPictureUpload(server, request);
    // A stored picture would pile up over millions of runs: it goes again.
    if (response.body.size() > 1) {
        for (const char *folder : {"logos", "banners", "photos"})
            QDir(server.options.dataDir).remove(QLatin1String(folder) + '/' + QString::fromUtf8(response.body));
    }
    return 0;
}
