// The Date header of an HTTP reply: "Sun, 06 Nov 1994 08:49:37 GMT" (the one form servers send).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Milliseconds since 1970 (UTC) of an HTTP date; none for anything else (a missing header, another
// form, an impossible day or time).
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace platform
