// groundworks: the command line's dispatch to check-scenes, describe, walkthroughs, the soak, the
// headless runner and the desktop client.
#include <iostream>
#include <new>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/soak.h"
#include "app/startup.h"
#include "app/walkthrough.h"
#include "app/walkthrough_runner.h"
#include "platform/log.h"
#include "platform/reflect_describe.h"
#include "platform/scene_check.h"

#ifdef GW_HAS_CLIENT
#include "app/client/client.h"
#endif

namespace {

// Exit status 2 means the folder could not be used, 1 that faults were found, 0 that there were
// none. Faults and the count go to standard output, the folder error to standard error.
int checkScenes(const gw::AppOptions& o) {
  std::filesystem::path dir = o.checkDir.empty() ? gw::defaultAssetsDir() : o.checkDir;
  std::error_code ec;
  // The error_code overload does not throw, so a folder that cannot be looked at still ends in the
  // message below, with the system's reason added when there is one.
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "groundworks: check-scenes: no folder " << gw::Log::printable(dir.string())
              << (ec ? " (" + ec.message() + ")" : "") << "\n";
    return 2;
  }
  std::vector<gw::LoadError> errors = gw::checkScenes(dir, gw::validateWalkthrough);
  for (const gw::LoadError& e : errors)
    std::cout << gw::Log::printable(e.toString()) << "\n";
  std::cout << "check-scenes " << gw::Log::printable(dir.string()) << ": " << errors.size()
            << " fault" << (errors.size() == 1 ? "" : "s") << std::endl;
  return errors.empty() ? 0 : 1;
}

// The catalogue of components, or one class's or level record's page.
int describe(const gw::AppOptions& o) {
  if (o.describeClass.empty()) {
    std::cout << gw::describeCatalogue();
    return 0;
  }
  // Classes are looked up before records, so a name that was both would show the class's page.
  if (const gw::ClassInfo* cls = gw::ClassRegistry::find(o.describeClass)) {
    std::cout << gw::describeClass(*cls);
    return 0;
  }
  const std::string record = gw::describeRecord(o.describeClass);
  // An empty page is how an unknown name shows here, and it counts as a bad command line: status
  // 2.
  if (record.empty()) {
    std::cerr << "groundworks: describe: no class named " << o.describeClass
              << "; 'groundworks describe' lists them\n";
    return 2;
  }
  std::cout << record;
  return 0;
}

// Play is the one command that leaves the switch by break; what follows chooses between the
// headless runner and the client.
int runCommand(int argc, char** argv) {
  gw::ParsedArgs parsed = gw::parseArgs(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "groundworks: " << gw::Log::printable(parsed.error)
              << "\nTry 'groundworks --help'.\n";
    return 2;
  }
  const gw::AppOptions& o = parsed.options;
  gw::Log::setEcho(true);
  switch (o.command) {
    case gw::Command::Help:
      std::cout << gw::usageText();
      return 0;
    case gw::Command::CheckScenes:
      return checkScenes(o);
    case gw::Command::Walkthrough:
      return gw::runWalkthroughs(o);
    case gw::Command::Soak:
      return gw::runSoak(o);
    case gw::Command::Describe:
      return describe(o);
    case gw::Command::Play:
      break;
  }
  // Tested before the build's own choice, so --headless works the same with or without a client
  // compiled in.
  if (o.headless) return gw::runHeadless(o);
#ifdef GW_HAS_CLIENT
  return gw::runDesktopClient(o);
#else
  std::cout << "groundworks: the desktop client is not built here (SDL2, OpenGL or Dear ImGui "
               "missing); running headless\n";
  return gw::runHeadless(o);
#endif
}

}  // namespace

// Whatever escapes the game's own checks ends the process with a line that says what, never with
// an abort.
int main(int argc, char** argv) {
  try {
    return runCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler must stand first. It prints a fixed
    // text and builds no string while memory is short.
    std::cerr << "groundworks: out of memory" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "groundworks: " << gw::Log::printable(e.what()) << std::endl;
  }
  // Reached only after a handler has printed its line.
  return 1;
}
