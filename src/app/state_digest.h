// The state digest: one number for the state of a run, so two runs (a played session and its
// replay, or the same script twice) can be compared at a glance. It covers every object of the
// active scene (name, active flag, transform, each component's enabled flag and reflected
// fields, but those read from the wall clock), the scene's assets' reflected fields and the
// stored preferences. Equal runs give
// equal digests on any machine; any difference in those values changes it.
#pragma once

#include <cstdint>
#include <string>

namespace gw {

class Runtime;

uint64_t stateDigest(Runtime& rt);
// Sixteen hex digits, as runs print it: "digest: 9f3c0e1a2b4d5c6e".
std::string digestText(uint64_t digest);

}  // namespace gw
