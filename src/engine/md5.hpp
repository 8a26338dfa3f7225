// The MD5 digest, as the saved-data store writes it next to each document.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// 32 lower-case hexadecimal characters.
std::string md5Hex(std::string_view data);

}  // namespace eng
