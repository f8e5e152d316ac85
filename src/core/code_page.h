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

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);
// Whether every character of the UTF-8 text has a Windows-1251 form, so that
// Utf8ToCp1251 keeps the text whole.
bool HasCp1251Form(std::string_view utf8);

// File paths are kept in the file system's bytes (UTF-8 here) from the dialog
// or command-line option to the system call; they never pass through the code
// page on their way, as a character without a code page form would become
// another file. Only where a path is shown or logged does it become text:
// characters without a code page form then show as '?'.
std::string PathText(std::string_view path);
// A path read from a settings record. Older versions stored paths in the code
// page; bytes that are not UTF-8 are taken as such and converted.
std::string PathFromStoredField(std::string_view stored);

// A path that becomes part of a command text ("[sendfile:]" + path) must have
// a code page form: '?' in its place would name another file. Such a path is
// refused with this message.
inline constexpr std::string_view kPathNotInCodePageText =
    "The file path has characters a command text cannot hold; rename the file or its folder";

}  // namespace lorvex
