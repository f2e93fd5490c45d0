#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw {

class StoreLock;

// Persistent key-value store of 32-bit ints and floats, kept in memory and
// rewritten whole (atomically, fsync'd unless scratch) on every change. Not thread-safe. One
// store per directory at a time: a store holds its folder's lock (prefs_lock.h) from its load on,
// and one that finds the folder held by another running game never writes, so that neither
// rewrites what the other stored.
//
// Kinds convert on read: an int read with getFloat is static_cast to float (it
// rounds beyond 2^24); a float read with getInt truncates toward zero,
// saturating at the int32 limits, and NaN yields `def`.
class Prefs {
 public:
  using Value = std::variant<int32_t, float>;
  using Map = std::map<std::string, Value, std::less<>>;

  // A player's store survives a power cut. A scratch store belongs to one run of a
  // walkthrough, a test or a benchmark and is emptied by the next: its writes are as atomic
  // (a crashed process leaves the last or previous state) but are not synced to the disk,
  // which would cost more than the run's whole game.
  enum class Durability { kDurable, kScratch };

  // Loads dir/prefs.json (or its backup); never throws for a bad file, see warnings().
  // A folder held by another game is read but never written: saved() is false from the start.
  explicit Prefs(std::filesystem::path dir, Durability durability = Durability::kDurable);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  Durability durability() const { return durability_; }

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  bool hasKey(std::string_view key) const;

  // True when the change is stored on return (durable, unless the store is scratch). A write the
  // disk refuses (read-only, full, the folder in the way) never throws into the caller: the change
  // is kept in memory for the rest of the session, the failure is logged once per reason with the
  // file and why, and the call returns false; the next write that succeeds saves every kept change
  // with it. The game thus plays on the same whatever the disk does, and a caller can tell what was
  // stored.
  bool setInt(std::string_view key, int32_t v);
  bool setFloat(std::string_view key, float v);
  bool deleteKey(std::string_view key);
  // Sets every value of the map in one write, as durable and atomic as a single set: a crash
  // leaves the state before the call or the state with all of them.
  bool setValues(const Map& values);

  // False while memory holds changes the disk does not; writeError() then says why.
  bool saved() const { return saved_; }
  const std::string& writeError() const { return writeError_; }

  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Why progress could not be saved in dir, or empty when it can be, found without writing:
  // a file where the folder (or one of its parents) belongs, a folder that cannot be created,
  // a folder or file system that is read-only.
  static std::string checkDir(const std::filesystem::path& dir);

  // $XDG_DATA_HOME/groundworks, else $HOME/.local/share/groundworks.
  static std::filesystem::path defaultDir();

  // Every key with its value, as the game reads them now.
  const Map& values() const { return values_; }

 private:
  void load();
  // Holds the folder's lock, or throws why it cannot.
  void lock();
  // Whether the main file holds other than what this store last read or wrote there.
  bool changedOnDisk() const;
  bool set(std::string_view key, Value v);
  // Whether the store already holds exactly v under key, on disk as well as in memory.
  bool holds(std::string_view key, const Value& v) const;
  bool save();
  void commit();
  const Value* find(std::string_view key) const;

  std::filesystem::path dir_;
  Durability durability_;
  std::filesystem::path file_;
  std::filesystem::path backup_;
  std::unique_ptr<StoreLock> lock_;
  std::string refused_;  // why this store may never write: another game had the folder
  Map values_;
  Map stored_;  // what the main file holds
  std::vector<std::string> warnings_;
  // The main file holds a state we loaded or wrote, so it may become the backup.
  bool mainGood_ = false;
  bool saved_ = true;
  std::string writeError_;
};

}  // namespace gw
