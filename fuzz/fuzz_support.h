// Shared by the fuzz targets: the input as text, a scratch folder of the process's own, and a
// check that stops the run with the failing input kept by the fuzzer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene_loader.h"

namespace gw::fuzz {

inline std::string text(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder in memory-backed storage when there is one: every input rewrites it.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path d = base / ("gw-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The input as the whole of the file, for the readers that take a file.
inline void writeInput(const std::filesystem::path& file, const uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void check(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

// Every fault names its file and says what is wrong at a JSON pointer.
inline void checkFaults(const std::vector<LoadError>& errors) {
  for (const LoadError& e : errors) {
    check(!e.file.empty() && !e.message.empty(),
          "a fault without a file or a message: " + e.toString());
    check(e.pointer.empty() || e.pointer.front() == '/', "not a JSON pointer: " + e.toString());
  }
}

}  // namespace gw::fuzz
