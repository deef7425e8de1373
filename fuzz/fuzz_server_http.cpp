// HTTP requests as they reach the server's relay, uploads and services, cut into pieces.
#include "httpparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ormsvale::server::HttpRequestParser parser;
    const size_t step = size ? (data[0] % 13) + 1 : 1;
    for (size_t at = 0; at < size; at += step) {
        const auto state =
            parser.feed(QByteArray(reinterpret_cast<const char *>(data) + at, qsizetype(std::min(step, size - at))));
        if (state == ormsvale::server::HttpRequestParser::State::Failed
            || state == ormsvale::server::HttpRequestParser::State::Complete)
            break;
    }
    return 0;
}
