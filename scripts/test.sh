#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test; then runs the tests again
# in a build with ASan and UBSan, and each fuzz target for a bounded time. Prints the time of
# each step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

step() {
  local name=$1 start
  shift
  start=$(date +%s)
  "$@"
  echo "== $name: $(($(date +%s) - start)) s"
}
run_tests() {
  cd "$root/build"
  ctest --output-on-failure --parallel "$(nproc)"
}

step "install" "$root/scripts/install-deps.sh"
step "build" "$root/scripts/build.sh"
step "tests" run_tests
step "sanitizer build and tests" "$root/scripts/sanitize.sh"
step "fuzzing" "$root/scripts/fuzz.sh"
