// Requests of the map services ("/maps/tile.png", "/maps/api/staticmap", "/geocode/search",
// "/geocode/reverse"): the input is the request target, path and query.
#include "fuzz/serverfixture.h"
#include "httpservice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ormsvale::server;
    auto &server = fuzzServer();
    const QByteArray target(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype question = target.indexOf('?');
    HttpRequest request;
    request.method = "GET";
    request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    answerHttpRequest(server, request);
    return 0;
}
