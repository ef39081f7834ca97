#!/usr/bin/env bash
# Pictures of the console's pages for docs/gallery/ (or $1): runs the browser test against the
# console with demo records and keeps a screenshot of every page it visits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/gallery}
build=$root/build
cmake --build "$build" --target velmora-report velmora-xlsx velmora-demo-records
work=$build/console-shots
trap '"$root/tests/support/console.sh" stop "$work/console" >/dev/null;
      "$root/tests/support/mariadb.sh" stop "$work/mariadb" >/dev/null' EXIT
"$root/tests/support/mariadb.sh" start "$work/mariadb" >/dev/null
"$root/tests/support/console.sh" start "$work/console" "$work/mariadb" "$build" >/dev/null
mkdir -p "$out"
/usr/bin/python3 "$root/tests/server/console/browser/test_console_browser.py" "$work/console/env" \
  "$build" "$out"
