// Files the player asks for by name (a recording, screenshots): checked before the session starts,
// so that a session is not played for nothing, and written whole: into a new file of a fresh name
// beside the target, never through a link, then renamed over it, so that a reader never sees half
// a file and a failed write leaves what was there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Why the file cannot be written, found without writing it: a folder, a device or a pipe in its
// place, or a folder for it that is missing, no folder, or read-only. `what` names it in the
// message.
std::optional<std::string> checkOutputFile(const std::filesystem::path& file, const char* what);

// Writes the bytes as the whole file; false with the reason on failure.
bool writeFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace gw
