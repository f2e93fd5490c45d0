#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw {

// Persistent key-value store of 32-bit ints and floats, kept in memory and
// rewritten whole (atomically, fsync'd) on every change. Not thread-safe, and
// one instance per directory at a time: concurrent writers overwrite each other.
//
// Kinds convert on read: an int read with getFloat is static_cast to float (it
// rounds beyond 2^24); a float read with getInt truncates toward zero,
// saturating at the int32 limits, and NaN yields `def`.
class Prefs {
 public:
  // Loads dir/prefs.json (or its backup); never throws for a bad file, see warnings().
  explicit Prefs(std::filesystem::path dir);

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  bool hasKey(std::string_view key) const;

  // Durable on return. On an OS error these throw std::runtime_error and leave
  // memory as it was, except when the error comes after the new file has been
  // renamed into place (syncing the folder): then memory holds the new value,
  // which is what a reopen would read, though it may not survive a power cut.
  void setInt(std::string_view key, int32_t v);
  void setFloat(std::string_view key, float v);
  void deleteKey(std::string_view key);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // $XDG_DATA_HOME/groundworks, else $HOME/.local/share/groundworks.
  static std::filesystem::path defaultDir();

  using Value = std::variant<int32_t, float>;
  using Map = std::map<std::string, Value, std::less<>>;

 private:
  void load();
  void set(std::string_view key, Value v);
  void commit(Map next);
  const Value* find(std::string_view key) const;

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::filesystem::path backup_;
  Map values_;
  std::vector<std::string> warnings_;
  // The main file holds a state we loaded or wrote, so it may become the backup.
  bool mainGood_ = false;
  // The last commit renamed its file in but could not sync the folder.
  bool unsynced_ = false;
};

}  // namespace gw
