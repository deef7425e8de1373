// Multipart forms (picture uploads and deletions): the first line is the content type that
// names the boundary, the rest the body.
#include "multipartform.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ormsvale::server;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype eol = bytes.indexOf('\n');
    const QByteArray boundary = multipartBoundary(eol < 0 ? bytes : bytes.first(eol));
    const auto fields = parseMultipart(eol < 0 ? QByteArrayView() : bytes.sliced(eol + 1),
                                       boundary.isEmpty() ? QByteArrayView("b") : QByteArrayView(boundary));
    if (!fields)
        return 0;
    // What the upload relies on: a bounded number of parts, each with a name.
    if (fields->size() > kMaxFormFields)
        std::abort();
    for (const FormField &f : *fields) {
        if (f.name.isEmpty())
            std::abort();
    }
    return 0;
}
