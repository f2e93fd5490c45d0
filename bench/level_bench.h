// Benchmarks of the shipped game, one per level and per scene, registered at run time because
// the levels are found by starting them.
#pragma once

namespace gw::bench {

void registerShippedBenchmarks();
// Those of the desktop client, where it is built (client_bench.cpp).
void registerClientBenchmarks();

}  // namespace gw::bench
