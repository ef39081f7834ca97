# Checked builds. Each lives in a build folder of its own (scripts/sanitize.sh, scripts/fuzz.sh).
#
# VELMORA_SANITIZE: every target with AddressSanitizer and UndefinedBehaviorSanitizer. A finding
# stops the program at once (no recovery), so a test that trips one fails.
# VELMORA_FUZZ: the same with clang's libFuzzer coverage, and the fuzz targets of tests/fuzz.
option(VELMORA_SANITIZE "Build every target with ASan and UBSan" OFF)
option(VELMORA_FUZZ "Build the libFuzzer targets with ASan and UBSan (clang only)" OFF)

if(VELMORA_SANITIZE OR VELMORA_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR
      "VELMORA_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in every object; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
