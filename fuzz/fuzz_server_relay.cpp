// Relay posts ("/inc/aj_upload_data.php"): the form body picks the command with "z" and the
// command reads its fields; the seeds' sessions are open, so commands that act for a user run.
#include "fuzz/serverfixture.h"
#include "relaycommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ormsvale::server;
    auto &server = fuzzServerWithSessions();
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/inc/aj_upload_data.php");
    request.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    answerRelayPost(server, request);
    return 0;
}
