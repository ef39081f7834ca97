#!/usr/bin/env bash
# Builds the core, the screens and their tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $1) and runs every test there. Any finding (a memory error, a leak, undefined
# behaviour, a broken Qt precondition) stops the test program, so the test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Debug keeps Qt's own precondition checks live; -O1 keeps the tests fast.
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF \
    -DVELMORA_BUILD_TOOLS=OFF
fi
cmake --build "$build" --parallel "$(nproc)"
# intercept_strndup=0: the X tests start the real program on Xvfb, and libxkbcommon-x11 hands
# strndup a keymap name that is not NUL-terminated within its buffer, which the interceptor reads
# one byte past (a fault of the check, not of the library or of ours).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1:intercept_strndup=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
