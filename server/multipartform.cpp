/*
 * Turns the bytes of a multipart/form-data body into a list of named fields. A caller first takes
 * the boundary from the content type with multipartBoundary, then hands it with the body to
 * parseMultipart, which walks from delimiter to delimiter and passes each part's header block to
 * readPartHeaders. The helpers work on views into the caller's bytes; what ends up in a FormField
 * is copied, so the fields outlive the body. One bad part refuses the whole form.
 */
#include "multipartform.h"

namespace ormsvale::server {
namespace {

constexpr QByteArrayView kCrlf("\r\n");

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v = v.chopped(1);
    return v;
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The value of `key=` in "form-data; name="a"; filename="b"" (quoted or bare); nothing when
// the parameter is absent. A quoted value ends at the next quote.
std::optional<QByteArray> parameter(QByteArrayView header, QByteArrayView key)
{
    qsizetype from = 0;
    while (from < header.size()) {
        qsizetype semicolon = header.indexOf(';', from);
        if (semicolon < 0)
            return std::nullopt;
        QByteArrayView rest = trimmed(header.sliced(semicolon + 1));
        from = semicolon + 1;
        // The '=' must follow the key directly: for the key `name`, `names=x` passes the prefix
        // test but is skipped here.
        if (!startsWithNoCase(rest, key) || rest.size() <= key.size() || rest[key.size()] != '=')
            continue;
        QByteArrayView value = rest.sliced(key.size() + 1);
        if (value.startsWith('"')) {
            const qsizetype close = value.indexOf('"', 1);
            if (close < 0)
                return std::nullopt;
            return value.sliced(1, close - 1).toByteArray();
        }
        const qsizetype end = value.indexOf(';');
        return trimmed(end < 0 ? value : value.first(end)).toByteArray();
    }
    return std::nullopt;
}

// Reads the headers of one part into `field`; false when they are not usable.
bool readPartHeaders(QByteArrayView headers, FormField &field)
{
    // Headers with other names are ignored, but a line without a colon, or with nothing before it,
    // refuses the part.
    bool named = false;
    while (!headers.isEmpty()) {
        const qsizetype end = headers.indexOf(kCrlf);
        const QByteArrayView line = end < 0 ? headers : headers.first(end);
        headers = end < 0 ? QByteArrayView() : headers.sliced(end + 2);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArrayView name = trimmed(line.first(colon));
        const QByteArrayView value = trimmed(line.sliced(colon + 1));
        if (name.compare(QByteArrayView("Content-Disposition"), Qt::CaseInsensitive) == 0) {
            if (!startsWithNoCase(value, "form-data"))
                return false;
            const auto fieldName = parameter(value, "name");
            if (!fieldName || fieldName->isEmpty())
                return false;
            field.name = *fieldName;
            if (const auto fileName = parameter(value, "filename")) {
                field.isFile = true;
                field.fileName = *fileName;
            }
            named = true;
        } else if (name.compare(QByteArrayView("Content-Type"), Qt::CaseInsensitive) == 0) {
            field.contentType = value.toByteArray();
        }
    }
    return named;
}

} // namespace

QByteArray multipartBoundary(QByteArrayView contentType)
{
    if (!startsWithNoCase(trimmed(contentType), "multipart/form-data"))
        return QByteArray();
    const auto boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > kMaxBoundaryLength)
        return QByteArray();
    return *boundary;
}

std::optional<QList<FormField>> parseMultipart(QByteArrayView body, QByteArrayView boundary)
{
    if (boundary.isEmpty() || boundary.size() > kMaxBoundaryLength)
        return std::nullopt;
    const QByteArray delimiter = QByteArray("--") + boundary.toByteArray();
    // Takes in the line break before the delimiter, so that the break stays out of the field's
    // value and the same dashes in the middle of a line do not end a part.
    const QByteArray between = QByteArray("\r\n") + delimiter;
    // The first delimiter opens the body (a preamble before it ends with a line break).
    qsizetype at = body.startsWith(delimiter) ? 0 : body.indexOf(between);
    if (at < 0)
        return std::nullopt;
    // With boundary X, a body that opens with `--X` gives at = 3; `hi` and a line break before it
    // give 2 + 5 = 7.
    at += body.startsWith(delimiter) ? delimiter.size() : between.size();
    QList<FormField> fields;
    for (;;) {
        const QByteArrayView rest = body.sliced(at);
        if (rest.startsWith("--"))
            return fields; // the closing delimiter; what follows is epilogue
        if (!rest.startsWith(kCrlf))
            return std::nullopt;
        const qsizetype headStart = at + 2;
        // Starts two bytes back to notice a part with no headers: with at = 3, headStart is 5 and
        // the blank line is found at 3, so the header view stays empty and readPartHeaders refuses
        // the part. A search from 5 could take a blank line in the content for the end of the
        // headers.
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart - 2);
        if (headEnd < 0 || headEnd - headStart > kMaxPartHeaderBytes)
            return std::nullopt;
        // Tested before the append, so 32 fields pass and a 33rd part refuses the form.
        if (fields.size() == kMaxFormFields)
            return std::nullopt;
        FormField field;
        const QByteArrayView headers =
            headEnd < headStart ? QByteArrayView() : body.sliced(headStart, headEnd - headStart);
        if (!readPartHeaders(headers, field))
            return std::nullopt;
        const qsizetype contentStart = headEnd + 4;
        // For an empty value the next delimiter's line break is right at contentStart, which gives
        // length 0.
        const qsizetype contentEnd = body.indexOf(between, contentStart);
        if (contentEnd < 0)
            return std::nullopt;
        field.value = body.sliced(contentStart, contentEnd - contentStart).toByteArray();
        fields.append(std::move(field));
        at = contentEnd + between.size();
    }
}

} // namespace ormsvale::server
