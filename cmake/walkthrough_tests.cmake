# Read by ctest at every run (TEST_INCLUDE_FILES), not at build time, so that a walkthrough added
# to the folder is run without rebuilding: one test per file, each running that file's case of
# e2e_tests (whose parameter lists read the same folder when the program starts).
#   <mode>-level-<N>.json  Shipped/LevelWalkthrough: wins the level in its own time limit
#   any other .json        Flow/FlowWalkthrough: passes on a fresh install, at two frame times
# Expects GW_E2E_TESTS (the test program) and GW_WALKTHROUGHS (the folder) to be set.
file(GLOB walkthroughs "${GW_WALKTHROUGHS}/*.json")
list(SORT walkthroughs)
foreach(file IN LISTS walkthroughs)
  get_filename_component(stem "${file}" NAME_WE)
  # gtest case names hold letters, digits and underscores only (as the parameter names make them).
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" case "${stem}")
  if(stem MATCHES "^[a-z]+-level-[0-9]+$")
    set(tests "Shipped/LevelWalkthrough.WinsTheLevelWithTimeToSpare/${case}")
  else()
    set(tests "Flow/FlowWalkthrough.PassesOnAFreshInstall/${case}"
              "Flow/FlowWalkthrough.PassesAtTheLongestAcceptedFrameTime/${case}")
  endif()
  foreach(test IN LISTS tests)
    add_test("${test}" "${GW_E2E_TESTS}" "--gtest_filter=${test}")
    # A filter that matches no case runs nothing and exits 0: only the one case passing passes.
    # The time limit is the presets', so that ctest --timeout can change it.
    set_tests_properties("${test}" PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
  endforeach()
endforeach()
