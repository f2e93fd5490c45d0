/*
 * Reports memory size and frame settings, and opens links. The memory size is settled once in the
 * constructor, from the option or else from the machine. openUrl has each link checked, then logs
 * it, hands it to the browser page or starts an opener process; that process's id stays in
 * openers_ until a later openUrl or the destructor finds it ended.
 */
#include "platform/services/device.h"
#include "platform/inspect.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "platform/services/link_url.h"
#include "platform/services/spawn_program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// A page has no programs to start: the browser opens the link in a tab of its own, which gets no
// hold on the game's page.
EM_JS(void, gwOpenLinkInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
#endif

namespace gw {

void Device::describe(ClassBuilder<Device>& c) {
  c.doc("The device: memory size, target frame rate, vertical sync.");
  c.property("memoryMb", &Device::memoryMb);
  c.property("targetFrameRate", &Device::targetFrameRate);
  c.property("vSyncCount", &Device::vSyncCount);
}
namespace {

constexpr int kMaxVSyncCount = 4;

int readMachineMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves the text empty, which yields nullopt and leads on to
  // sysconf.
  if (auto mb = memTotalMb(text.str())) return *mb;
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Widened before multiplying, so that a 32-bit long does not overflow: 2097152 pages of 4096
    // bytes give 8192 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  Log::warning("the machine's memory size is unknown; it counts as 0 MB");
  return 0;
}

// Read once: the size does not change while the process runs, and the kernel takes longer to
// write /proc/meminfo out than the rest of a runtime's start.
int machineMemoryMb() {
  static const int mb = readMachineMemoryMb();
  return mb;
}

}  // namespace

// "MemTotal: 16384000 kB" gives 16000.
std::optional<int> memTotalMb(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t at = meminfo.find(kKey);
  // Only the first match is looked at, and it must start the text or a line; a longer name ending
  // in the key does not count.
  if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n')) return std::nullopt;
  std::string_view rest = meminfo.substr(at + kKey.size());
  // std::from_chars does not skip leading spaces, so they are removed first.
  std::size_t digits = rest.find_first_not_of(' ');
  if (digits == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(digits);
  long long kb = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
  if (ec != std::errc() || kb <= 0) return std::nullopt;
  // Three characters from the end of the digits are compared, so whatever follows the unit is
  // ignored.
  std::string_view unit = std::string_view(end, rest.data() + rest.size() - end).substr(0, 3);
  if (unit != " kB") return std::nullopt;
  long long mb = kb / 1024;
  // The cap of 2^30 keeps the result within an int.
  return static_cast<int>(std::min<long long>(mb, 1LL << 30));
}

Device::Device(Runtime& runtime)
    : runtime_(runtime),
      memoryMb_(runtime.options().deviceMemoryMb > 0 ? runtime.options().deviceMemoryMb
                                                     : machineMemoryMb()) {}

Device::~Device() {
  // Openers still running are not waited for, so closing the game does not hang on a browser.
  reapEndedChildren(openers_);
}

void Device::setVSyncCount(int count) {
  // -1 becomes 0 and 9 becomes 4.
  vSyncCount_ = std::clamp(count, 0, kMaxVSyncCount);
}

bool Device::openUrl(std::string_view url) {
#ifndef __EMSCRIPTEN__
  // Ended openers are collected at each call, so they do not pile up as zombie processes during a
  // long run.
  reapEndedChildren(openers_);
#endif
  // Checked before the headless branch, so a refused link yields false there too.
  std::string fault = linkUrlFault(url);
  if (!fault.empty()) {
    Log::error("open link refused: " + fault);
    return false;
  }
  // The copy guarantees the terminating zero that c_str() needs and a string_view may lack.
  std::string link(url);
  if (!runtime_.options().realTime) {
    Log::info("open link: " + link);
    return true;
  }
#ifdef __EMSCRIPTEN__
  gwOpenLinkInNewTab(link.c_str());
  return true;
#else
  auto pid = spawnProgram(kOpener, link);
  if (!pid) return false;
  openers_.push_back(*pid);
  return true;
#endif
}

void Device::debug(std::string_view text) {
  Log::debug(text);
}

void Device::error(std::string_view text) {
  Log::error(text);
}

GW_REGISTER_SERVICE(Device)

}  // namespace gw
