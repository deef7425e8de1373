/*
 * Holds the version text as one compile-time constant shared by all includers.
 */
#pragma once

namespace ormsvale {
inline constexpr const char *kVersionText = "0.1";
}
