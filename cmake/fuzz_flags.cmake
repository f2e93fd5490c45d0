# The fuzz build: clang with libFuzzer, address and undefined-behaviour sanitizers. Included before
# the libraries are defined, so that every object carries the fuzzer's coverage counters. Sets
# GW_FUZZ_READY when the compiler can build fuzz targets; otherwise says why and builds none.
include(CheckCXXSourceCompiles)
set(GW_FUZZ_READY OFF)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(STATUS "fuzz targets skipped: they need clang, the compiler is ${CMAKE_CXX_COMPILER_ID}")
  return()
endif()
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles(
  "#include <cstddef>
   #include <cstdint>
   extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, std::size_t) { return 0; }"
  GW_LIBFUZZER_LINKS)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT GW_LIBFUZZER_LINKS)
  message(STATUS "fuzz targets skipped: clang cannot link libFuzzer (Debian: libclang-rt-dev)")
  return()
endif()
set(GW_FUZZ_READY ON)
# libstdc++'s sized operator delete, which clang leaves off by default. Clang 14's check of
# indirect call types cannot assemble coroutine bodies ("Cannot represent a difference across
# sections"), so that one check is left out.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-omit-frame-pointer -fno-sanitize-recover=all -fsized-deallocation)
add_link_options(-fsanitize=address,undefined)
