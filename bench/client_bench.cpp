// The desktop client's frame rate at 1280x720 on a private Xvfb display (Mesa's software
// renderer), frame cap off: the shipped menu, the shipped road level 2, and a synthetic yard of
// 400 boxes and drums with a menu canvas over it. Reports fps and the median and
// 99th-percentile frame times.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/client/desktop_client.h"
#include "app/startup.h"
#include "platform/camera/camera.h"
#include "platform/media/material.h"
#include "platform/media/renderer.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

extern char** environ;

namespace {

// Starts Xvfb on a display of this process's own; its pid, or -1.
pid_t startXvfb() {
  int number = 700 + static_cast<int>(::getpid()) % 20000;
  std::string name = ":" + std::to_string(number);
  const char* argv[] = {"Xvfb",        name.c_str(), "-screen", "0",
                        "1280x720x24", "-nolisten",  "tcp",     nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  bool ok = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char* const*>(argv), environ) == 0;
  posix_spawn_file_actions_destroy(&fa);
  if (!ok) return -1;
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      ::setenv("DISPLAY", name.c_str(), 1);
      return pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

void buildYard(gw::Scene& s) {
  auto& mat = s.addAsset<gw::Material>("Paint");
  mat.setColor({0.9f, 0.55f, 0.1f, 1});
  gw::GameObject& cam = s.createObject("Camera");
  cam.transform().setLocalPosition({0, 18, -30});
  cam.transform().setLocalEulerAngles({28, 0, 0});
  cam.addComponent<gw::Camera>();
  for (int i = 0; i < 400; ++i) {
    gw::GameObject& o = s.createObject("Block");
    o.transform().setLocalPosition(
        {static_cast<float>(i % 20) * 2.5f - 25, 0.5f, static_cast<float>(i / 20) * 2.5f});
    auto& r = o.addComponent<gw::MeshRenderer>();
    r.setMesh(i % 3 ? gw::MeshPrimitive::Box : gw::MeshPrimitive::Cylinder);
    r.setMaterial(&mat);
  }
  gw::GameObject& canvas = s.createObject("Canvas");
  canvas.addComponent<gw::Canvas>();
  for (int i = 0; i < 4; ++i) {
    gw::GameObject& b = s.createObject("Button", &canvas);
    auto& button = b.addComponent<gw::Button>();
    button.setSize({220, 80});
    button.setOffset({-360 + 240.f * static_cast<float>(i), 280});
    button.setLabel("BUTTON");
    gw::GameObject& t = s.createObject("Title", &canvas);
    auto& text = t.addComponent<gw::Text>();
    text.setText("Level 1: move the blocks");
    text.setSize({700, 60});
    text.setOffset({0, -300});
  }
}

enum class BenchScene { Menu, RoadLevel, Yard };

void BM_ClientFrame1280x720(benchmark::State& state, BenchScene scene) {
  pid_t xvfb = startXvfb();
  if (xvfb < 0) {
    state.SkipWithError("Xvfb cannot start here");
    return;
  }
  {
    gw::RuntimeOptions ro;
    ro.assetsDir = gw::defaultAssetsDir();
    ro.dataDir =
        std::filesystem::temp_directory_path() / ("gw-client-bench-" + std::to_string(::getpid()));
    gw::Runtime rt(ro);
    switch (scene) {
      case BenchScene::Menu:
        gw::startGame(rt, {"Menu", "", std::nullopt});
        break;
      case BenchScene::RoadLevel:
        gw::startGame(rt, {"", "road", 1});
        break;
      case BenchScene::Yard:
        rt.scenes().setBuildList({gw::BuildEntry{"yard", {}, buildYard}});
        rt.scenes().loadNow(0);
        break;
    }
    gw::client::ClientOptions co;
    co.frameCap = false;
    std::string error;
    auto client = gw::client::DesktopClient::open(rt, co, error);
    if (!client) {
      state.SkipWithError(("the client did not open: " + error).c_str());
    } else {
      for (int i = 0; i < 30; ++i)
        client->step();
      client->clearFrameTimes();
      for (auto _ : state)
        client->step();
      std::vector<double> t = client->frameTimes();
      std::sort(t.begin(), t.end());
      if (!t.empty()) {
        double total = 0;
        for (double x : t)
          total += x;
        state.counters["fps"] = static_cast<double>(t.size()) / total;
        state.counters["median_ms"] = t[t.size() / 2] * 1000;
        state.counters["p99_ms"] = t[std::min(t.size() - 1, t.size() * 99 / 100)] * 1000;
        state.counters["draw_calls"] = client->renderer().lastDrawCalls();
      }
    }
    std::filesystem::remove_all(ro.dataDir);
  }
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
}
BENCHMARK_CAPTURE(BM_ClientFrame1280x720, menu, BenchScene::Menu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_ClientFrame1280x720, road_level_2, BenchScene::RoadLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_ClientFrame1280x720, yard_400_objects, BenchScene::Yard)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
