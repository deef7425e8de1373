#pragma once

#include "httpparser.h"

namespace ormsvale::server {

struct ServerContext;

inline constexpr const char *kPictureUploadPath = "/inc/app_upload.php";

// "/inc/app_upload.php": a picture upload (multipart with a file part) or a deletion
// ("token=delete", multipart or form-encoded). The acting user is the session's; a picture of
// something the user may not change is refused with "1".
HttpResponse answerPictureUpload(ServerContext &context, const HttpRequest &request);

} // namespace ormsvale::server
