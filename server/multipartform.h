#pragma once

// multipart/form-data as browsers and the client send it: a plain function over bytes, so that
// it can be driven with any input. Every size is bounded before anything is kept.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace ormsvale::server {

struct FormField {
    QByteArray name;
    QByteArray fileName; // empty for a plain field
    bool isFile = false; // the part carried a filename="..." parameter
    QByteArray contentType;
    QByteArray value;
};

inline constexpr int kMaxFormFields = 32;
inline constexpr int kMaxPartHeaderBytes = 1024;
inline constexpr int kMaxBoundaryLength = 70;

// The boundary parameter of a "multipart/form-data; boundary=..." content type (quoted or
// not); empty when the type is another or the boundary is missing or too long.
QByteArray multipartBoundary(QByteArrayView contentType);

// The fields in the order they came; nothing when the body is not one well-formed form with
// that boundary (no closing delimiter, a part without a name, too many parts, oversized headers).
std::optional<QList<FormField>> parseMultipart(QByteArrayView body, QByteArrayView boundary);

} // namespace ormsvale::server
