#pragma once
// Conversion between the system's 8-bit code page (Windows-1251), in which all
// texts of the core are kept, and UTF-8, used at the widget and console edges.

#include <string>
#include <string_view>

namespace lorvex {

void AppendCp1251AsUtf8(std::string& out, std::string_view cp1251);
std::string Cp1251ToUtf8(std::string_view cp1251);
// Characters without a Windows-1251 form become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace lorvex
