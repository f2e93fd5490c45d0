// Input scripts for the app tests: a player of a step list, and a run of it to its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/input_script.h"
#include "app/script_player.h"
#include "app_test_json.h"
#include "platform/runtime.h"

namespace gw::test {

// A player of `steps`, a JSON list as text; steps that do not read fail the test.
inline ScriptPlayer scriptPlayer(const std::string& steps) {
  script::ReadResult r = script::parseScript(jsonOf("{\"steps\": " + steps + "}"), "test.json");
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.errors.front().toString());
  return ScriptPlayer(std::move(r.script));
}

// Ticks and frames until the script ends or the frames run out; the unscaled time it ended at.
inline double playToEnd(Runtime& rt, ScriptPlayer& p, int maxFrames = 100000) {
  for (int i = 0; i < maxFrames && p.tick(rt); ++i)
    rt.frame();
  return rt.clock().unscaledTime();
}

}  // namespace gw::test
