#!/usr/bin/env bash
# Checks every C++ file of the project against .clang-format; lists the files that differ.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
mapfile -t files < <(find src tests bench tools -name '*.h' -o -name '*.cpp' | sort)
if ! output=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  grep -o '^[^:]*\.\(h\|cpp\):' <<<"$output" | sort -u | sed 's/:$/: not formatted (run clang-format -i)/'
  exit 1
fi
echo "format: ${#files[@]} files formatted"
