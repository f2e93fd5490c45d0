// Scratch folders: the stores the game makes for runs of its own (a walkthrough, an autoplayed
// demo, a soak) and empties before each. A scratch folder carries a mark file, and the game empties
// only a folder that is marked, empty or absent, so that no name from a file, a script or the
// command line can make it delete a folder that it did not make.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gw {

// A single folder name made from text (a walkthrough's file stem, a level's name): letters,
// digits, '-' and '_' kept, anything else '_', so that it cannot climb out of the folder it is
// put in ("." and ".." become "_" and "__").
std::string scratchFolderName(const std::string& text);

// Leaves dir an empty scratch folder (but for its mark), made when absent. A link in its place
// is removed (nothing it points to is touched) and a folder made in its stead. Refuses, with the
// reason, a file in its place, a folder with files that the game did not mark as its own, and a
// folder whose store another running game holds.
std::optional<std::string> prepareScratchDir(const std::filesystem::path& dir);

// A new scratch folder of this process under the system's temporary folder, removed with it.
class TempScratchDir {
 public:
  explicit TempScratchDir(const std::string& purpose);
  ~TempScratchDir();
  TempScratchDir(const TempScratchDir&) = delete;
  TempScratchDir& operator=(const TempScratchDir&) = delete;
  // Empty when no folder could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace gw
