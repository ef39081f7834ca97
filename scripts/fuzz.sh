#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, ASan and UBSan into build-fuzz/ (or $2) and
# runs each for a bounded time (12 s each, or $1; FUZZ_TARGETS="inifile pictures" runs only
# those), starting from seeds made of the demo packages plus the hand-made seeds in
# tests/fuzz/seeds. A crash, a sanitizer finding, a leak, a broken property or a slow input
# fails the script; the input is left in <build>/findings/.
# The corpus grows in <build>/corpus/ from run to run. docs/fuzzing.md tells how to run longer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-12}
build=${2:-$root/build-fuzz}
all_targets=(delimitedlist definition commandline pictures inifile formula workbook answer)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if [ ! -f "$build/CMakeCache.txt" ]; then
  # Debug keeps Qt's own precondition checks live; -O1 keeps the run fast.
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON \
    -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_BUILD_TOOLS=OFF
fi
cmake --build "$build" --target velmora_fuzzers --parallel "$(nproc)"

# A definition file as UTF-8: its byte-order mark dropped, or else decoded from cp932.
as_utf8() {
  if [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
    tail -c +4 "$1"
  else
    iconv -f CP932 -t UTF-8 "$1"
  fi
}

# Seeds from the demo packages, as UTF-8 where a target reads UTF-8.
make_seeds() {
  local out=$1 group name line n
  rm -rf "$out"
  mkdir -p "${all_targets[@]/#/$out/}"
  for group in "$root"/demo/VelmoraDataV4/*/; do
    name=$(basename "$group")
    # Small seeds: a whole data.txt makes every run slow and adds no reader path.
    { cat "$group/header.txt"; printf '\n#data.txt\n'; head -n 12 "$group/data.txt"; } \
      >"$out/definition/$name-first-cells"
    { cat "$group/header.txt"; printf '\n#data.txt\n'; tail -n 12 "$group/data.txt"; } \
      >"$out/definition/$name-last-cells"
    n=0
    while IFS= read -r line; do
      n=$((n + 1))
      printf '\t%s' "$line" >"$out/delimitedlist/$name-header-$n"
    done < <(as_utf8 "$group/header.txt")
    # Each distinct command line (onClick, onLoad, onClose) and Format of the cells.
    as_utf8 "$group/data.txt" | awk -F'\t' -v out="$out" -v g="$name" '
      function unquoted(s) { sub(/\r$/, "", s); sub(/^"/, "", s); sub(/"$/, "", s); return s }
      function put(file, text) { printf "%s", text > file; close(file) }
      function sample(type) { return type == "D" ? "20240229" : type == "T" ? "0930" : "-1234.565" }
      {
        for (i = 53; i <= 55; i++) {
          line = unquoted($i)
          if (line != "" && !(line in lines)) { lines[line]; put(out "/commandline/" g "-" ++c, line) }
        }
        format = unquoted($40)
        if (format != "" && !(format in formats)) {
          formats[format]; ++f
          put(out "/pictures/" g "-" f, unquoted($8) "\n" sample(unquoted($8)) "\n" format)
          put(out "/delimitedlist/" g "-format-" f, "," format)
        }
      }'
  done
}
make_seeds "$build/seeds"

# Temporary files of the targets on a RAM disk where there is one: many times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  log=$build/findings/$target.log
  corpora=("$build/corpus/$target" "$build/seeds/$target")
  [ -d "$root/tests/fuzz/seeds/$target" ] && corpora+=("$root/tests/fuzz/seeds/$target")
  start=$(date +%s)
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/tests/fuzz/dict/$target.dict" -artifact_prefix="$build/findings/$target-" \
    "${corpora[@]}" \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target failed: input kept in $build/findings/ (log $log)" >&2
    exit 1
  fi
  echo "fuzz_$target: $(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#') runs in $(($(date +%s) - start)) s, no finding"
done
