/*
 * Puts different things in the target's place and checks that gw::checkOutputFile and
 * gw::writeFileWhole agree: what the check refuses, the write refuses as well. The check runs
 * first, on the place as the case left it. A successful write must replace a link rather than
 * follow it, and no write may leave a partial file behind.
 */
#include "app/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OutputFile, IsWrittenWholeOrNotAtAllAndNeverThroughWhatStandsInItsPlace) {
  const fs::path dir = fs::temp_directory_path() / ("gw-output-file-" + std::to_string(::getpid()));
  const fs::path target = dir / "out.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* refusal;  // nullptr: written
  };
  const Case cases[] = {
      {"a new file", [] {}, nullptr},
      {"an old file", [&] { std::ofstream(target) << "old"; }, nullptr},
      {"a link planted in its place",
       [&] {
         std::ofstream(dir / "elsewhere") << "keep";
         fs::create_symlink(dir / "elsewhere", target);
       },
       nullptr},
      {"a folder in its place", [&] { fs::create_directory(target); }, "is a folder, not a file"},
      {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); },
       "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so the link and its target from one case cannot reach
    // the next.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make();
    std::optional<std::string> problem = gw::checkOutputFile(target, "the recording");
    std::string error;
    const bool written = gw::writeFileWhole(target, "{}\n", error);
    EXPECT_EQ(written, c.refusal == nullptr) << error;
    EXPECT_EQ(problem.has_value(), c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_NE(problem.value_or("").find(c.refusal), std::string::npos) << *problem;
    } else {
      // symlink_status does not follow links, so for the planted link this passes only if the link
      // itself gave way to a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      EXPECT_EQ(contents(target), "{}\n");
    }
    if (fs::exists(dir / "elsewhere")) {
      EXPECT_EQ(contents(dir / "elsewhere"), "keep");
    }
    // Counted after refusals too: a refused write must not leave a part it began.
    std::size_t parts = 0;
    for (const auto& e : fs::directory_iterator(dir))
      parts += e.path().filename().string().find(".part-") != std::string::npos;
    EXPECT_EQ(parts, 0u);
  }
  std::string error;
  // The folder "missing" was never made; the write must fail and give the reason in error.
  EXPECT_FALSE(gw::writeFileWhole(dir / "missing" / "out.json", "x", error));
  EXPECT_NE(error.find("cannot reach its folder"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
