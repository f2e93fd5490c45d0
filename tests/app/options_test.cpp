/*
 * Feeds command lines to gw::parseArgs and checks what comes back: the options of a good line, the
 * exact message for a bad one, and the names in the usage text. The cases stand in tables, and
 * each row goes through parse(), which puts a program name in front. The first table judges a row
 * by a predicate over the options, the second by the error alone. Rows share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Works on its own copy of the list: the name inserted below must not end up in the table's row,
// which the bad-line test prints after parsing.
gw::ParsedArgs parse(std::vector<const char*> args) {
  // Fills the place of argv[0], so {"describe"} is passed on as two entries with a count of 2.
  // Without it the first real argument would stand where the program's name belongs.
  args.insert(args.begin(), "groundworks");
  // Unlike the argv given to main, this array has no null pointer after its last entry, so the
  // parser has to stop by the count.
  return gw::parseArgs(static_cast<int>(args.size()), args.data());
}

TEST(AppOptions, GoodCommandLines) {
  struct Case {
    std::vector<const char*> args;
    // Looks only at the fields its row is about, so a change to an unrelated default does not
    // break the row.
    std::function<bool(const gw::AppOptions&)> holds;
    const char* what;
  };
  // Several rows stand on an edge that must be accepted: level 0, and the frame lengths 0.001 and
  // 0.1, which both lie inside the range. In the last row --help comes after an unknown option and
  // still wins without an error, so the parser cannot settle on the first fault before it has
  // looked for --help.
  const std::vector<Case> cases = {
      {{},
       [](auto& o) { return o.command == gw::Command::Play && !o.headless && o.scene.empty(); },
       "no arguments: the client from the splash"},
      {{"--headless", "--scene", "Menu"},
       [](auto& o) { return o.headless && o.scene == "Menu"; },
       "a scene by name"},
      {{"--headless", "--scene=2"}, [](auto& o) { return o.scene == "2"; }, "inline value"},
      {{"--headless", "--mode", "tunnel", "--level", "3"},
       [](auto& o) { return o.mode == "tunnel" && o.level == 3; },
       "mode and level"},
      {{"--legacy"}, [](auto& o) { return o.legacy && !o.level; }, "legacy menu"},
      {{"--legacy", "--level", "0"},
       [](auto& o) { return o.legacy && o.level == 0; },
       "legacy level 0"},
      {{"--headless", "--mode", "snow", "--level", "1", "--autoplay"},
       [](auto& o) { return o.autoplay; },
       "autoplay"},
      {{"--headless", "--script", "s.json", "--data-dir", "/tmp/d", "--device-memory-mb", "3072",
        "--frame-dt", "0.02", "--max-seconds", "12.5", "--no-ads"},
       [](auto& o) {
         // The == on doubles asks the parser for the very value the compiler gives the literal.
         // 0.02 has no exact binary form, so a detour through float would fail this row.
         return o.script == "s.json" && o.dataDir == "/tmp/d" && o.deviceMemoryMb == 3072 &&
                o.frameDt == 0.02 && o.maxSeconds == 12.5 && o.noAds;
       },
       "every headless option"},
      {{"--headless", "--frame-dt", "0.001"},
       [](auto& o) { return o.frameDt == 0.001; },
       "the shortest frame"},
      {{"--headless", "--frame-dt", "0.1"},
       [](auto& o) { return o.frameDt == 0.1; },
       "the longest frame"},
      {{"--window", "800x600", "--fullscreen", "--screenshot", "a.png", "--at", "3"},
       [](auto& o) {
         // Even a single --at time arrives as a list, here of one element.
         return o.windowWidth == 800 && o.windowHeight == 600 && o.fullscreen &&
                o.screenshot == "a.png" && o.screenshotTimes == std::vector<double>{3.0};
       },
       "client options pass through"},
      {{"--screenshot", "a.png", "--at", "40,2.5,10", "--fast", "--max-seconds", "40"},
       [](auto& o) {
         // The times keep the order they were typed in; "40,2.5,10" is not sorted. The 40 equals
         // --max-seconds and is accepted, as only a time past the limit is refused, such as 90
         // against 60 in the bad-line table.
         return o.screenshotTimes == std::vector<double>{40, 2.5, 10} && o.fast && o.helpLine;
       },
       "several pictures in one run, faster than real time"},
      {{"--screenshot", "a.png", "--at", "1", "--no-help-line"},
       [](auto& o) { return !o.helpLine; },
       "pictures of the scene alone"},
      {{"check-scenes"},
       [](auto& o) { return o.command == gw::Command::CheckScenes && o.checkDir.empty(); },
       "check-scenes"},
      {{"check-scenes", "/x/assets"},
       [](auto& o) { return o.checkDir == "/x/assets"; },
       "check-scenes DIR"},
      {{"describe"},
       [](auto& o) { return o.command == gw::Command::Describe && o.describeClass.empty(); },
       "describe"},
      {{"describe", "ParkTrigger"},
       [](auto& o) { return o.describeClass == "ParkTrigger"; },
       "describe COMPONENT"},
      {{"walkthrough", "a.json", "b.json", "--data-dir", "/d"},
       [](auto& o) {
         // A count of 2 shows that --data-dir and its value were not taken for further files.
         return o.command == gw::Command::Walkthrough && o.walkthroughs.size() == 2 &&
                o.dataDir == "/d";
       },
       "walkthrough files"},
      {{"--bogus", "--help"},
       [](auto& o) { return o.command == gw::Command::Help; },
       "--help wins over anything"},
  };
  for (const Case& c : cases) {
    gw::ParsedArgs p = parse(c.args);
    EXPECT_TRUE(p.ok()) << c.what << ": " << p.error;
    EXPECT_TRUE(c.holds(p.options)) << c.what;
  }
}

TEST(AppOptions, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<const char*> args;
    // The whole message, compared word for word below, so new wording in the parser has to be
    // matched here.
    const char* error;
  };
  // Numbers are quoted back as typed, so 1e-6 is not reformatted. 1e-320, too small for a normal
  // double, still counts as a number out of range, while 99999999999 is reported as no whole
  // number at all. "5,,9" splits into "5", "" and "9", and the message quotes the empty piece;
  // "5," ends in one too. A value may start with one dash, as -1 does and is then judged by its
  // range, but --headless after --script means the value is missing.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "extra"}, "unexpected argument \"extra\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--script", "--headless"}, "--script needs a value"},
      {{"--scene="}, "--scene needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--headless"}, "--headless is given twice"},
      {{"--mode", "road", "--level", "two"}, "--level: expected a whole number, got \"two\""},
      {{"--mode", "road", "--level", "-1"}, "--level must be from 0 to 100000, got -1"},
      {{"--mode", "road", "--level", "100001"}, "--level must be from 0 to 100000, got 100001"},
      {{"--mode", "road", "--level", "1.5"}, "--level: expected a whole number, got \"1.5\""},
      {{"--mode", "sea", "--level", "0"}, "--mode: expected road, tunnel or snow, got \"sea\""},
      {{"--mode", "road"}, "--mode needs --level N"},
      {{"--level", "2"}, "--level needs --mode or --legacy"},
      {{"--legacy", "--mode", "road", "--level", "1"},
       "--mode and --legacy cannot be used together"},
      {{"--scene", "Menu", "--legacy"}, "--scene cannot be combined with --mode or --legacy"},
      {{"--frame-dt", "0"}, "--frame-dt must be from 0.001 to 0.1 second, got 0"},
      {{"--frame-dt", "-0.01"}, "--frame-dt must be from 0.001 to 0.1 second, got -0.01"},
      {{"--frame-dt", "0.5"}, "--frame-dt must be from 0.001 to 0.1 second, got 0.5"},
      {{"--frame-dt", "1"}, "--frame-dt must be from 0.001 to 0.1 second, got 1"},
      {{"--frame-dt", "1e-6"}, "--frame-dt must be from 0.001 to 0.1 second, got 1e-6"},
      {{"--frame-dt", "1e-320"}, "--frame-dt must be from 0.001 to 0.1 second, got 1e-320"},
      {{"--frame-dt", "0.0009"}, "--frame-dt must be from 0.001 to 0.1 second, got 0.0009"},
      {{"--frame-dt", "fast"}, "--frame-dt: expected a number of seconds, got \"fast\""},
      {{"--frame-dt", "nan"}, "--frame-dt: expected a number of seconds, got \"nan\""},
      {{"--frame-dt", "0.02s"}, "--frame-dt: expected a number of seconds, got \"0.02s\""},
      {{"--max-seconds", "0"}, "--max-seconds must be more than 0, got 0"},
      {{"--device-memory-mb", "0"}, "--device-memory-mb must be more than 0, got 0"},
      {{"--device-memory-mb", "99999999999"},
       "--device-memory-mb: expected a whole number, got \"99999999999\""},
      {{"--window", "800"}, "--window: expected WIDTHxHEIGHT such as 1280x720, got \"800\""},
      {{"--window", "0x600"},
       "--window: width and height must be between 1 and 16384, got \"0x600\""},
      {{"--screenshot", "a.png"}, "--screenshot and --at go together"},
      {{"--at", "-1", "--screenshot", "a.png"}, "--at must be 0 or more, got -1"},
      {{"--at", "5,,9", "--screenshot", "a.png"}, "--at: expected a number of seconds, got \"\""},
      {{"--at", "5,", "--screenshot", "a.png"}, "--at: expected a number of seconds, got \"\""},
      {{"--at", "5,7,5", "--screenshot", "a.png"}, "--at names 5 twice"},
      {{"--at", "3,90", "--screenshot", "a.png", "--max-seconds", "60"},
       "--at 90 is past --max-seconds 60: no picture would be taken"},
      {{"--headless", "--fullscreen"},
       "--fullscreen is for the desktop client and has no effect with --headless"},
      {{"--autoplay"}, "--autoplay needs a level: --mode M --level N or --legacy --level N"},
      {{"--mode", "road", "--level", "0", "--autoplay", "--script", "s.json"},
       "--autoplay and --script cannot be used together"},
      {{"walkthrough"}, "walkthrough needs at least one FILE"},
      {{"walkthrough", "a.json", "--scene", "Menu"}, "--scene is not an option of walkthrough"},
      {{"check-scenes", "--no-ads"}, "--no-ads is not an option of check-scenes"},
      {{"check-scenes", "a", "b"}, "unexpected argument \"b\""},
      {{"check-scenes", ""}, "check-scenes: an empty name where a folder belongs"},
      {{"describe", "A", "B"}, "unexpected argument \"B\""},
      {{"describe", "--no-ads"}, "--no-ads is not an option of describe"},
      {{"walkthrough", "a.json", ""}, "walkthrough: an empty name where a file belongs"},
      {{""}, "unexpected argument \"\""},
  };
  for (const Case& c : cases) {
    gw::ParsedArgs p = parse(c.args);
    std::string line;
    // Joined only for the failure text, where an empty argument shows just as an extra space.
    for (const char* a : c.args)
      line += std::string(a) + " ";
    EXPECT_EQ(p.error, c.error) << line;
  }
}

TEST(AppOptions, UsageNamesEveryFlag) {
  const std::string usage = gw::usageText();
  // Kept by hand: a new option is checked only once its name joins this list. The name may stand
  // anywhere in the text, so the layout is free to change.
  for (const char* flag :
       {"--headless", "--scene", "--mode", "--legacy", "--level", "--script", "--autoplay",
        "--data-dir", "--device-memory-mb", "--frame-dt", "--max-seconds", "--no-ads", "--window",
        "--fullscreen", "--screenshot", "--at", "check-scenes", "walkthrough", "describe"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
