// Runtime services: the ad record and what is showing, the analytics worker and its event file,
// opening links, and the device's memory size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/link_url.h"
#include "platform/services/spawn_program.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

// The field defaults let a test declare an EventLine first and fill it later by assignment, as the
// two-thread test does inside ASSERT_NO_THROW.
struct EventLine {
  std::string event;
  double time = -1;
  std::string wall;
};

}  // namespace

#include <nlohmann/json.hpp>

namespace {

// Throws unless the line is one JSON object with exactly the three fields of an event.
EventLine parseEvent(const std::string& line) {
  // parse throws on cut-off text and on anything after the first JSON value, so half a record and
  // two records run together on one line both fail here.
  nlohmann::json j = nlohmann::json::parse(line);
  // The size check refuses an extra field. A renamed field passes it but makes at() throw below,
  // and a value of the wrong type makes get() throw.
  if (!j.is_object() || j.size() != 3) throw std::runtime_error("not an event: " + line);
  return {j.at("event").get<std::string>(), j.at("time").get<double>(),
          j.at("wall").get<std::string>()};
}

// Fixture for the service tests. A test picks its options with startWith, reaches the services
// through rt(), and reads the log files under dataDir() back with lines().
class ServicesTest : public gw::test::RuntimeTest {
 protected:
  // Starts a runtime whose scene callback does nothing, so whatever the services record comes from
  // the test's own calls.
  gw::Runtime& startWith(std::map<std::string, std::string> settings = {}, bool ads = true) {
    gw::RuntimeOptions o;
    o.settings = std::move(settings);
    o.adsAvailable = ads;
    return start([](gw::Scene&) {}, o);
  }
  // The next table case gets a runtime of its own.
  void fresh() {
    // gtest runs SetUp before the test body and TearDown after it. Doing the pair in this order at
    // the end of a case leaves a set-up fixture for the next case or for gtest's final TearDown.
    // Service references must be fetched again afterwards.
    TearDown();
    SetUp();
  }
  std::vector<std::string> lines(const fs::path& file) {
    // A missing file leaves the stream failed, so the result is empty, the same as for an empty
    // file. A last line without a newline is still returned, so a torn tail shows up as a line of
    // its own.
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
      out.push_back(l);
    return out;
  }
};

// --- Ads ------------------------------------------------------------------------------------

TEST_F(ServicesTest, AdsRecordEveryCallInOrderAndKeepWhatIsShowing) {
  using gw::AdCall;
  // The four flags are the state expected after all the calls have been made, not after each one.
  struct Case {
    const char* name;
    bool available;
    std::vector<AdCall> calls;
    bool top, topRight, bottomLeft, interstitial;
  };
  // In the second case bottomLeft goes on with one show and off with the first hide. The second
  // hide changes nothing, yet all seven calls must still be recorded.
  const Case cases[] = {
      {"level complete order",
       true,
       {AdCall::HideTopRightBanner, AdCall::ShowAdaptiveTopBanner, AdCall::ShowBottomLeftRectangle,
        AdCall::ShowInterstitial},
       true,
       false,
       true,
       true},
      {"repeats are harmless",
       true,
       {AdCall::ShowTopRightBanner, AdCall::ShowTopRightBanner, AdCall::HideTopBanner,
        AdCall::HideTopBanner, AdCall::ShowBottomLeftRectangle, AdCall::HideBottomLeftBanner,
        AdCall::HideBottomLeftBanner},
       false,
       true,
       false,
       false},
      {"no service: recorded, nothing shown",
       false,
       {AdCall::ShowAdaptiveTopBanner, AdCall::ShowTopRightBanner, AdCall::ShowBottomLeftRectangle,
        AdCall::ShowInterstitial},
       false,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith({}, c.available);
    auto& ads = rt().service<gw::Ads>();
    EXPECT_EQ(ads.available(), c.available);
    for (AdCall call : c.calls) {
      // There is no default label, so a compiler that checks enum switches can point out an AdCall
      // value without a branch.
      switch (call) {
        case AdCall::ShowInterstitial:
          ads.showInterstitial();
          break;
        case AdCall::ShowAdaptiveTopBanner:
          ads.showAdaptiveTopBanner();
          break;
        case AdCall::HideTopBanner:
          ads.hideTopBanner();
          break;
        case AdCall::ShowTopRightBanner:
          ads.showTopRightBanner();
          break;
        case AdCall::HideTopRightBanner:
          ads.hideTopRightBanner();
          break;
        case AdCall::ShowBottomLeftRectangle:
          ads.showBottomLeftRectangle();
          break;
        case AdCall::HideBottomLeftBanner:
          ads.hideBottomLeftBanner();
          break;
      }
    }
    EXPECT_EQ(ads.calls(), c.calls);
    EXPECT_EQ(ads.topBanner(), c.top);
    EXPECT_EQ(ads.topRightBanner(), c.topRight);
    EXPECT_EQ(ads.bottomLeftRectangle(), c.bottomLeft);
    EXPECT_EQ(ads.interstitialShowing(), c.interstitial);
    // The runtime is still running here, so a call has to reach the file without waiting for
    // shutdown.
    std::vector<std::string> written = lines(dataDir() / "ads.jsonl");
    // This has to be an ASSERT: the loop below indexes c.calls by the number of lines read, and
    // extra lines would run past its end.
    ASSERT_EQ(written.size(), c.calls.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      nlohmann::json j = nlohmann::json::parse(written[i]);
      EXPECT_EQ(j.at("call"), gw::toString(c.calls[i]));
      EXPECT_EQ(j.at("available"), c.available);
      // The test runs no frames before the calls, so the recorded time is still 0.
      EXPECT_EQ(j.at("time"), 0);
    }
    fresh();
  }
}

TEST_F(ServicesTest, AdCallsStayInMemoryWhenTheDataFolderCannotBeWritten) {
  gw::RuntimeOptions o;
  o.dataDir = "/dev/null/groundworks";  // under a file: the folder cannot exist
  start([](gw::Scene&) {}, o);
  auto& ads = rt().service<gw::Ads>();
  ads.showAdaptiveTopBanner();
  ads.showInterstitial();
  EXPECT_EQ(ads.calls().size(), 2u);
  EXPECT_TRUE(ads.topBanner());
  // Two calls are made below a path that cannot be written, so a warning at each call would give
  // 2. Matching the text keeps unrelated warnings out of the count.
  int warnings = 0;
  for (const auto& e : gw::Log::recent()) {
    if (e.level == gw::LogLevel::Warning &&
        e.text.find("ad calls are kept in memory only") != std::string::npos)
      ++warnings;
  }
  EXPECT_EQ(warnings, 1) << "warned once, not at every call";
}

TEST_F(ServicesTest, InterstitialCardEndsAfterTwoSecondsOfUnscaledTime) {
  startWith();
  auto& ads = rt().service<gw::Ads>();
  rt().clock().setTimeScale(0);  // the game is paused behind the card
  ads.showInterstitial();
  // A frame is 1/60 s, so this is 1 s into the card. With the time scale at 0, a card measured in
  // scaled time would never end.
  rt().runFrames(60);
  ads.showInterstitial();  // does not extend the card
  EXPECT_TRUE(ads.interstitialShowing());
  // That makes 119 frames, about 1.98 s, so the card is still up.
  rt().runFrames(59);
  EXPECT_TRUE(ads.interstitialShowing());
  // That makes 121 frames, about 2.02 s. A card restarted by the second call would last until
  // frame 180 and still be showing. Frame 120 is not checked, since it falls on the 2 s mark where
  // rounding could decide.
  rt().runFrames(2);
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_EQ(ads.calls().size(), 2u);
  EXPECT_STREQ(gw::toString(ads.calls()[0]), "showInterstitial");
}

// --- Analytics ------------------------------------------------------------------------------

TEST_F(ServicesTest, EventsFromTwoThreadsNeverShareALine) {
  startWith();
  auto& analytics = rt().service<gw::Analytics>();
  constexpr int kPerThread = 500;
  auto burst = [&](const std::string& tag) {
    for (int i = 0; i < kPerThread; ++i) {
      // Quotes, backslashes and the control byte 0x01 must be escaped in JSON, and 0xff never
      // occurs in valid UTF-8, so the text cannot be written to the file as it stands.
      analytics.logEvent(tag + std::to_string(i) + " \"quoted\" \\ \x01 " + "\xff");
    }
  };
  std::thread other(burst, "worker ");
  burst("main ");
  // Join before reading: both bursts must be complete for the count of 1000, and the thread uses
  // analytics and kPerThread by reference.
  other.join();

  std::map<std::string, int> perTag;
  auto all = lines(dataDir() / "analytics.jsonl");
  ASSERT_EQ(all.size(), 2u * kPerThread);
  for (const std::string& l : all) {
    EventLine line;
    ASSERT_NO_THROW(line = parseEvent(l)) << "a torn or mixed line: " << l;
    EXPECT_EQ(line.wall.size(), 24u) << line.wall;
    const std::string& e = line.event;
    // The escaped characters come back unchanged, while the lone 0xff comes back as U+FFFD, whose
    // UTF-8 bytes are EF BF BD.
    EXPECT_NE(e.find("\"quoted\" \\ \x01 \xef\xbf\xbd"), std::string::npos) << e;
    // The tag ends at the first space, so "worker 17 ..." counts under "worker". The order in
    // which the two threads' lines mix is left open.
    ++perTag[e.substr(0, e.find(' '))];
  }
  EXPECT_EQ(perTag["main"], kPerThread);
  EXPECT_EQ(perTag["worker"], kPerThread);
  EXPECT_EQ(analytics.events().size(), all.size()) << "scripts read what the file holds";
}

TEST_F(ServicesTest, DependencyCheckCompletesOffTheMainThread) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    int status;
  };
  const Case cases[] = {
      {"available", {}, 0},
      {"failing", {{"analytics.dependencies", "fail"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.settings);
    // 90 frames of 1/60 s bring the clock to 1.5 s, the time expected in the event below.
    rt().runFrames(90);
    auto& analytics = rt().service<gw::Analytics>();
    std::thread::id handlerThread;
    int seen = -1;
    // The handler writes to these locals by reference from another thread. They are read only once
    // the future is ready, so the handler has to finish before the result is set.
    auto done = analytics.checkAndFixDependencies([&](int status) {
      handlerThread = std::this_thread::get_id();
      seen = status;
      if (status == 0) analytics.logEvent("Game_Started");
    });
    // The time limit turns a check that never completes into a failure instead of a hang.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(done.get(), c.status);
    EXPECT_EQ(seen, c.status);
    // A default thread id also differs from this thread's, so this proves something only together
    // with the check on seen, which shows that the handler ran.
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    auto all = lines(dataDir() / "analytics.jsonl");
    if (c.status == 0) {
      ASSERT_EQ(all.size(), 1u);
      EventLine e = parseEvent(all[0]);
      EXPECT_EQ(e.event, "Game_Started");
      EXPECT_NEAR(e.time, 1.5, 1e-9) << "the time the check started";
    } else {
      // With status 1 the handler logs nothing, and a file that was never created reads as empty
      // too.
      EXPECT_TRUE(all.empty());
    }
    fresh();
  }
}

// The data folder taken away while the game runs: the next ad call and event make it again.
TEST_F(ServicesTest, LogLinesMakeTheirFolderAgainWhenItIsGone) {
  startWith();
  auto& ads = rt().service<gw::Ads>();
  auto& analytics = rt().service<gw::Analytics>();
  ads.showInterstitial();
  analytics.logEvent("first");
  // The first line of each log goes with the folder, so one line per file is expected afterwards.
  fs::remove_all(dataDir());
  ads.hideTopBanner();
  analytics.logEvent("second");
  ASSERT_EQ(lines(dataDir() / "ads.jsonl").size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines(dataDir() / "ads.jsonl")[0]).at("call"), "hideTopBanner");
  ASSERT_EQ(lines(dataDir() / "analytics.jsonl").size(), 1u);
  EXPECT_EQ(parseEvent(lines(dataDir() / "analytics.jsonl")[0]).event, "second");
}

// The log files stay open between lines: a file removed or replaced since the last line must
// still get the next one at its path, never an unnamed file that nobody can read.
TEST_F(ServicesTest, LogLinesGoToTheFileThatStandsAtTheirPathNow) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    std::size_t linesBefore;  // what the file at the path holds before the second line
  };
  const Case cases[] = {
      {"removed", [](const fs::path& f) { fs::remove(f); }, 0},
      {"replaced",
       [](const fs::path& f) {
         // The temporary stream closes at the end of the statement, so the text is on file before
         // the rename. The rename then puts a different file at the path, while a handle opened
         // earlier still refers to the old one.
         std::ofstream(f.string() + ".new") << "{\"other\":1}\n";
         fs::rename(f.string() + ".new", f);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith();
    auto& ads = rt().service<gw::Ads>();
    auto& analytics = rt().service<gw::Analytics>();
    ads.showInterstitial();
    analytics.logEvent("first");
    // The swap comes after one line has gone to each log, so the services have already used the
    // files that are now removed or replaced.
    c.change(dataDir() / "ads.jsonl");
    c.change(dataDir() / "analytics.jsonl");
    ads.hideTopBanner();
    analytics.logEvent("second");
    const auto adLines = lines(dataDir() / "ads.jsonl");
    // Removed gives 0 + 1 = 1 line. Replaced gives 1 + 1 = 2, which also shows that the new file's
    // own line is kept and not overwritten.
    ASSERT_EQ(adLines.size(), c.linesBefore + 1);
    EXPECT_EQ(nlohmann::json::parse(adLines.back()).at("call"), "hideTopBanner");
    const auto events = lines(dataDir() / "analytics.jsonl");
    ASSERT_EQ(events.size(), c.linesBefore + 1);
    EXPECT_EQ(parseEvent(events.back()).event, "second");
    fresh();
  }
}

TEST_F(ServicesTest, LogEventRaisesWhenTheEventCannotBeWritten) {
  startWith({{"analytics.events", "fail"}});
  EXPECT_THROW(rt().service<gw::Analytics>().logEvent("Mode :snowMode"), std::runtime_error);
  // The second half needs other options, so it starts a runtime of its own.
  fresh();

  gw::RuntimeOptions o;
  o.dataDir = "/dev/null/groundworks";  // under a file: the folder cannot exist
  start([](gw::Scene&) {}, o);
  EXPECT_THROW(rt().service<gw::Analytics>().logEvent("Level No :3"), std::runtime_error);
  EXPECT_EQ(rt().service<gw::Analytics>().events(), std::vector<std::string>{"Level No :3"})
      << "an event the disk refuses is still seen by scripts";
  // The handler may be null; the status still arrives through the future.
  auto done = rt().service<gw::Analytics>().checkAndFixDependencies(nullptr);
  EXPECT_EQ(done.get(), 1) << "the check finds that events cannot be kept";
}

// The logs hold whole records only, whatever the disk or an earlier run did, and are never
// written through a link planted in their place.
TEST_F(ServicesTest, LogFilesHoldWholeRecordsOnlyAndNeverFollowALink) {
  const fs::path elsewhere = dataDir().parent_path() / "elsewhere.jsonl";
  // The folder is made before the runtime starts, so that the link and the half-written log are
  // already in place when the services first meet them.
  fs::create_directories(dataDir());
  std::ofstream(elsewhere) << "keep\n";
  fs::create_symlink(elsewhere, dataDir() / "analytics.jsonl");
  // One whole record, then one cut off without a newline, as a run that stopped in the middle of a
  // write would leave it. The first must survive and the second must go.
  std::ofstream(dataDir() / "ads.jsonl") << "{\"call\":\"hideTopBanner\"}\n{\"call";
  startWith();
  auto& ads = rt().service<gw::Ads>();
  auto& analytics = rt().service<gw::Analytics>();
  ads.showInterstitial();
  analytics.logEvent("first");
  {
    // A full disk: the file may grow by a few bytes only, less than a line.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the size limit. With the signal
    // ignored, the write fails with an error that logEvent can turn into an exception.
    auto* savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved;
    // Eight more bytes let a write start but not finish. Only the soft limit is lowered, so it can
    // be raised again without privileges.
    lim.rlim_cur = fs::file_size(dataDir() / "analytics.jsonl") + 8;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    // EXPECT rather than ASSERT, so that a failure does not return before the limit and the signal
    // handler are restored. Both apply to the whole process.
    EXPECT_THROW(analytics.logEvent("refused"), std::runtime_error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
  }
  // If a piece of the refused event were left behind, this one would join it on the same line and
  // parseEvent would throw below.
  analytics.logEvent("after");
  ads.hideTopBanner();
  EXPECT_EQ(lines(elsewhere), std::vector<std::string>{"keep"});
  EXPECT_FALSE(fs::is_symlink(dataDir() / "analytics.jsonl"));
  std::vector<std::string> events;
  for (const std::string& l : lines(dataDir() / "analytics.jsonl"))
    events.push_back(parseEvent(l).event);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "after"}));
  std::vector<std::string> calls;
  for (const std::string& l : lines(dataDir() / "ads.jsonl"))
    calls.push_back(nlohmann::json::parse(l).at("call"));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"hideTopBanner", "showInterstitial", "hideTopBanner"}));
}

// --- Device ---------------------------------------------------------------------------------

TEST_F(ServicesTest, OpenUrlAcceptsOnlyPlainHttpLinks) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme may be in capitals and %20 is a complete escape. The refused links have another
  // scheme, white space, shell characters, a broken escape such as %zz, or no host; "--help" could
  // be taken for an option by the program that gets it.
  const Case cases[] = {
      {"http://example.com", true},
      {"https://play.example.com/store/apps?id=a.b&hl=en#top", true},
      {"HTTPS://EXAMPLE.COM/%20x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"https://x y", false},
      {"https://a\nb", false},
      {"https://a\tb", false},
      {"https://a;$(touch x)", false},
      {"https://a`id`", false},
      {"https://a%zz", false},
      {"https://", false},
      {"https:example.com", false},
      {"http://user@", false},
      {"--help", false},
      {"", false},
  };
  startWith();
  auto& device = rt().service<gw::Device>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Cleared for each link, so that the log checks below see this link's entries alone.
    gw::Log::clear();
    EXPECT_EQ(device.openUrl(c.url), c.opened);
    EXPECT_EQ(gw::Log::contains(gw::LogLevel::Info, std::string("open link: ") + c.url), c.opened);
    // A refused link logs exactly one error and an accepted one logs none.
    EXPECT_EQ(gw::Log::count(gw::LogLevel::Error), c.opened ? 0u : 1u);
  }
}

TEST_F(ServicesTest, OpenerGetsTheLinkAsOneArgumentWithoutAShell) {
  // No runtime is started in this test, so the folder has to be made here.
  fs::create_directories(dataDir());
  // Shell syntax in the argument: a shell would run it or split it.
  fs::path target = dataDir() / "a b;touch injected;$(touch subst)";
  auto pid = gw::spawnProgram("touch", target.string());
  ASSERT_TRUE(pid.has_value());
  int status = 0;
  // Waiting reaps the child and makes sure touch has finished before the files are looked for.
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(target));
  // The injected names are relative, so a shell would have created them in the working directory,
  // not in the data folder.
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_FALSE(fs::exists("subst"));
  // An argument split at its spaces would have left a file named "a" here, so exactly one entry
  // shows that it arrived whole.
  EXPECT_EQ(std::distance(fs::directory_iterator(dataDir()), fs::directory_iterator()), 1);

  // A program that cannot be started is reported to the caller as an empty result, not as a child
  // that exits with an error.
  EXPECT_FALSE(gw::spawnProgram("groundworks-no-such-program", "x").has_value());
}

TEST_F(ServicesTest, DeviceMemoryComesFromTheMachineUnlessOverridden) {
  gw::RuntimeOptions o;
  o.deviceMemoryMb = 3072;
  start([](gw::Scene&) {}, o);
  EXPECT_EQ(rt().service<gw::Device>().memoryMb(), 3072);
  fresh();
  startWith();
  EXPECT_GT(rt().service<gw::Device>().memoryMb(), 0) << "read from /proc/meminfo";

  struct Case {
    const char* text;
    std::optional<int> mb;
  };
  // The kB figure is divided by 1024: 4194304 gives 4096 and 3146752 gives 3073. Another unit, a
  // longer field name, a negative number or empty text gives no value.
  const Case cases[] = {
      {"MemTotal:        4194304 kB\nMemFree: 1 kB\n", 4096},
      {"Other: 5 kB\nMemTotal: 3146752 kB\n", 3073},
      {"MemTotal: 12 MB\n", std::nullopt},
      {"XMemTotal: 4194304 kB\n", std::nullopt},
      {"MemTotal: -4 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gw::memTotalMb(c.text), c.mb);
  }
}

TEST_F(ServicesTest, DeviceTimeAndQuitGoThroughTheRuntime) {
  startWith();
  auto& device = rt().service<gw::Device>();
  rt().frame();
  double before = device.realtimeSinceStartup();
  auto wall = std::chrono::steady_clock::now();
  // The runtime's clock must move on by at least 30 s while the real clock moves less than 5 s.
  device.sleep(30);
  EXPECT_GE(device.realtimeSinceStartup() - before, 30);
  EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(5)) << "no real sleep";
  // The 30 s jump does not show up in the frame time, which stays at one step.
  EXPECT_FLOAT_EQ(device.frameTime(), 1.0f / 60);
  device.setVSyncCount(9);
  // A count above the range is brought down to 4, not refused.
  EXPECT_EQ(device.vSyncCount(), 4);
  device.quit();
  EXPECT_TRUE(rt().quitRequested());
}

}  // namespace
