#!/usr/bin/env bash
# Renders the title, loading, settings, selection and demo entry screens and a sheet of every
# control state to PNG files in docs/gallery/ (or $1), headless: builds the render program into build/ (or $2) first.
# With VELMORA_RENDER_SCRIPTS set to a running example server's script folder
# (http://127.0.0.1:PORT/vmdb/), also the list cell that the server fills (server-list.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/gallery}
build=${2:-$root/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target velmora_render --parallel "$(nproc)"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/velmora_render" "$out"
