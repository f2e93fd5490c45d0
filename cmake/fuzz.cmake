# One fuzz target per reader, each a test that fuzzes for GW_FUZZ_SECONDS from its seeds: the
# shipped files of its kind and the inputs in tests/fuzz_corpus/<target> that once found a fault.
# New inputs go to the build folder's corpus, never to the source tree.
set(GW_FUZZ_SECONDS 6 CACHE STRING "Seconds each fuzz target runs as a test")
add_library(gw_fuzz_support OBJECT ${CMAKE_SOURCE_DIR}/fuzz/scene_tree.cpp)
target_link_libraries(gw_fuzz_support PUBLIC gw_platform)
set(GW_FUZZ_TARGETS scene prefab build_list walkthrough script prefs options file_names model)
set(GW_FUZZ_SEEDS_scene ${CMAKE_SOURCE_DIR}/assets/scenes)
set(GW_FUZZ_SEEDS_prefab ${CMAKE_SOURCE_DIR}/assets/prefabs)
set(GW_FUZZ_SEEDS_walkthrough ${CMAKE_SOURCE_DIR}/assets/walkthroughs)
set(GW_FUZZ_SEEDS_script ${CMAKE_SOURCE_DIR}/assets/walkthroughs)
set(GW_FUZZ_SEEDS_model ${CMAKE_SOURCE_DIR}/assets/models)
foreach(name IN LISTS GW_FUZZ_TARGETS)
  add_executable(${name}_fuzz ${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  target_link_libraries(${name}_fuzz PRIVATE ${GW_ALL_OBJECT_LIBS} gw_fuzz_support)
  target_include_directories(${name}_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz_corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz_${name}
           COMMAND ${name}_fuzz -max_total_time=${GW_FUZZ_SECONDS} -timeout=20 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz_${name}_ ${corpus}
                   ${GW_FUZZ_SEEDS_${name}} ${CMAKE_SOURCE_DIR}/tests/fuzz_corpus/${name})
  math(EXPR limit "${GW_FUZZ_SECONDS} + 120")
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT ${limit} LABELS fuzz)
endforeach()
