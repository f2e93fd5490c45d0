// JSON lines appended to files in the data folder (analytics events, ad calls): one complete
// line per write, so a reader never sees half a record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

// A JSON string literal; bytes that are not UTF-8 become U+FFFD rather than failing the line.
void appendJsonString(std::string& out, std::string_view s);

// Appends the line (with its newline) to the file, creating it and its folder; raises
// std::runtime_error naming `who` and the file (or the folder) when it cannot.
void appendLine(const std::filesystem::path& file, std::string_view line, const char* who);

}  // namespace gw
