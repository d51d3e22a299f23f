# Builds under the sanitizers, and the libFuzzer build of tests/fuzz.
#   make test SANITIZE=address,undefined   -> PLIMBO_SANITIZE=address,undefined in build-sanitize/
#   make fuzz                               -> PLIMBO_FUZZ=ON with clang in build-fuzz/
# Any undefined behaviour ends the process (no recovery), so a test that meets it fails.
set(PLIMBO_SANITIZE "" CACHE STRING "Sanitizers for the whole build, such as address,undefined")
option(PLIMBO_FUZZ "Build the fuzz targets of tests/fuzz as libFuzzer programs (needs clang)" OFF)

if(PLIMBO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLIMBO_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  if(NOT PLIMBO_SANITIZE)
    set(PLIMBO_SANITIZE "address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PLIMBO_SANITIZE)
  add_compile_options(-fsanitize=${PLIMBO_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PLIMBO_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 sees uninitialized members in its own <regex> and <functional> once the code is
    # instrumented; the sanitizers themselves check the real thing.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
