// Programs run by the benchmarks (the game's executable) are started by a launcher process that
// is forked when the benchmark program begins, while it is still small. Linux carries the peak
// resident set of the process that forks into the child's peak (ru_maxrss survives exec), so a
// child forked from the benchmark after it has loaded every scene would report the benchmark's
// size as its own.
#pragma once

#include <string>
#include <vector>

namespace gw::bench {

struct ChildRun {
  bool ok = false;  // exited normally
  int exitStatus = -1;
  double wallSeconds = 0;  // from the fork to the reaping
  double peakMb = 0;       // the child's own peak resident set
};

// Forks the launcher; call first thing in main. Without it runChild runs nothing.
void startChildLauncher();

// Runs argv (argv[0] a path) pinned to `cpu`, its output discarded, and waits for it.
ChildRun runChild(const std::vector<std::string>& argv, int cpu);

}  // namespace gw::bench
