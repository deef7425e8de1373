#pragma once

// What the client and the server agree on about picture files. Picture names come from ad
// records that other people write, from upload replies and from fetch requests: only a plain
// base name is ever used as a file, so no name can reach another folder. A picture file above
// the size limit is neither served nor cached.

#include <QString>

inline constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;

// [A-Za-z0-9][A-Za-z0-9._-]{0,98} and no "..".
bool IsPlainFileName(const QString &name);
