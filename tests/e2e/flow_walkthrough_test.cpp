// The game's flow from the splash to the next level, played headless by the flow walkthroughs:
// each must pass on a fresh install (with the progress it declares), and the progress one level
// stores must reach the menu of the next app run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using gw::e2e::freshProcessState;
using gw::e2e::play;

// Each plays on its own from a fresh install.
const std::vector<std::string> kSelfContained = {
    "flow-splash-to-menu",
    "flow-menu-road",
    "flow-menu-tunnel",
    "flow-menu-snow",
    "flow-pause-resume",
    "flow-restart",
    "flow-home",
    "flow-time-out",
    "flow-complete-next",
    "flow-last-level",
    "flow-drive-road",
    "flow-drive-snow",
    "flow-walk-tunnel",
    "flow-intro-snow",
    "flow-pause-on-foot",
    "flow-progress-after-restart",
    // A late finish of each kind of road ending: the time runs out during the ending, and the
    // level is won all the same.
    "flow-late-park",
    "flow-late-ribbon",
    "flow-late-dumpster",
    "flow-late-crane",
    "flow-late-mixer",
    // The blast: staying in the danger zone fails; leaving it as the time runs out wins. The
    // tunnel-blocks ending is won all the same when the time runs out during it.
    "flow-blast-stay",
    "flow-late-tunnel-blast",
    "flow-late-tunnel-blocks",
};
// Shows the progress that flow-complete-next stores.
const std::string kAfterRestart = "flow-progress-after-restart";

class FlowWalkthrough : public ::testing::TestWithParam<std::string> {};

TEST_P(FlowWalkthrough, PassesOnAFreshInstall) {
  freshProcessState();
  gw::WalkthroughOutcome r = play(GetParam());
  EXPECT_TRUE(r.passed) << r.line();
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowWalkthrough, ::testing::ValuesIn(kSelfContained),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The longest accepted frame: several physics steps and several typed characters a frame.
TEST_P(FlowWalkthrough, PassesAtTheLongestAcceptedFrameTime) {
  freshProcessState();
  gw::AppOptions o;
  o.frameDt = gw::kMaxFrameDt;
  gw::WalkthroughOutcome r =
      gw::runWalkthrough(gw::e2e::walkthroughsDir() / (GetParam() + ".json"), o);
  EXPECT_TRUE(r.passed) << r.line();
}

TEST(FlowAcrossRestart, TheMenuShowsTheProgressStoredBeforeTheRestart) {
  gw::e2e::SharedDataDir data("restart");
  freshProcessState();
  gw::WalkthroughOutcome first = gw::e2e::playOnStore("flow-complete-next", data.path());
  ASSERT_TRUE(first.passed) << first.line();
  freshProcessState();
  gw::WalkthroughOutcome second = gw::e2e::playOnStore(kAfterRestart, data.path());
  EXPECT_TRUE(second.passed) << second.line();
}

TEST(FlowAcrossRestart, AFreshInstallHasNoProgressToShow) {
  gw::e2e::SharedDataDir data("fresh");
  freshProcessState();
  gw::WalkthroughOutcome r = gw::e2e::playOnStore(kAfterRestart, data.path());
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.reason.find("roadConstructionModePlayedLevels"), std::string::npos) << r.reason;
}

TEST(FlowWalkthroughs, EveryFlowWalkthroughIsPlayedHere) {
  std::set<std::string> covered(kSelfContained.begin(), kSelfContained.end());
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(gw::e2e::walkthroughsDir())) {
    std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && stem.rfind("flow-", 0) == 0) shipped.insert(stem);
  }
  EXPECT_EQ(shipped, covered);
}

}  // namespace
