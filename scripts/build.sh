#!/usr/bin/env bash
# Configures and builds the terminal, its tests and benchmarks into build/ (or $1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  # CI sets VELMORA_WERROR=ON: a warning fails its build; a developer's build goes on.
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}"
fi
cmake --build "$build" --parallel "$(nproc)"
