#pragma once

// How every export of the web face refuses a request.

#include <string>
#include <string_view>

namespace quintet {

/// {"ok":false,"error":...}: how every export refuses a request.
std::string ErrorJson(std::string_view error);

}  // namespace quintet
