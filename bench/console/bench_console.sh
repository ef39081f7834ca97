#!/usr/bin/env bash
# The console benchmark: a private MariaDB with ROWS uploaded record cells (1,000,000 unless
# given; 4 cells a record, 20 terminals, 8 documents, a year of upload times) in the upload
# tables, taken into the record list by the console's refresh (timed); then the whole first
# page of a filtered record list against the bare SQL it needs (bench_console.php, ending
# "ratio: X"), and the time
# velmora-report takes to draw a 3-screen record into PNG pages and a PDF.
#   bench/console/bench_console.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rows=${ROWS:-1000000}
work=$build/bench-console
mkdir -p "$work"
"$root/tests/support/mariadb.sh" start "$work/mariadb" >/dev/null
trap '"$root/tests/support/mariadb.sh" stop "$work/mariadb" >/dev/null' EXIT
# shellcheck disable=SC1091
. "$work/mariadb/env"
sql() { mariadb --socket="$SOCKET" -uroot --default-character-set=utf8mb4 vmdb_bench "$@"; }
export VMDB_HOST=127.0.0.1 VMDB_PORT=$PORT VMDB_NAME=vmdb_bench VMDB_CACHE_DIR=$work/cache

mariadb --socket="$SOCKET" -uroot -e 'DROP DATABASE IF EXISTS vmdb_bench; CREATE DATABASE vmdb_bench'
sql <"$root/server/upload.sql"
php "$root/server/console/bin/migrate.php" >/dev/null
start=$(date +%s)
records=$((rows / 4))
for cell in 1 2 3 4; do
  sql -e "INSERT INTO vmDataUpload (TerminalID, RowKey, DocID, DocVer, KeyDat, ScrnID, Address,
        Cnt, RowNum, ColNum, CellType, Dat, DataFmt, ParamId, PsnEnt, Received)
      SELECT CONCAT('T-', LPAD(seq % 20, 2, '0')), UNHEX(SHA2(CONCAT(seq, ':', $cell), 256)),
        CONCAT('KS-', 1000 + seq % 8), '1.0', CONCAT('BR100A;', seq), 'S01', CONCAT('@A', $cell),
        0, 3, $cell, 'N', FORMAT(24.95 + (seq % 100) / 1000, 3), FORMAT(24.95 + (seq % 100) / 1000, 2),
        IF(seq % 97 = 0, 3, 0), CONCAT('作業者', seq % 30),
        NOW() - INTERVAL 1 YEAR + INTERVAL seq * 31536000 DIV $records SECOND - INTERVAL 1 HOUR
      FROM seq_1_to_$records"
done
echo "filled $rows cells ($records records) in $(($(date +%s) - start)) s"
start=$(date +%s)
php "$root/server/console/bin/refresh.php" --all >/dev/null
echo "record list made from them in $(($(date +%s) - start)) s"
php "$root/bench/console/bench_console.php" 40 | tee "$work/list.txt" >/dev/null

# A record of three screens: the demo inspection sheet with a copy of its first screen as S03.
python3 - "$root/demo/VelmoraDataV4/G001" "$work/packages/G001" <<'PY'
import os, shutil, sys
src, dst = sys.argv[1], sys.argv[2]
shutil.rmtree(dst, ignore_errors=True)
shutil.copytree(src, dst)
for name in ("header.txt", "data.txt"):
    lines = open(os.path.join(src, name), "rb").read().splitlines(keepends=True)
    extra = [l.replace(b'"S01"', b'"S03"', 1) for l in lines if b'"S01"' in l]
    open(os.path.join(dst, name), "wb").write(b"".join(lines + extra))
PY
python3 - >"$work/record.json" <<'PY'
import json
rows = []
for screen in ("S01", "S02", "S03"):
    rows.append({"ScrnID": screen, "Address": "@HINBAN", "RowNum": 0, "ColNum": 1, "Dat": "BR100A", "DataFmt": "BR100A"})
    for i in range(1, 6):
        rows.append({"ScrnID": screen, "Address": f"@A{i}", "RowNum": 2 + i, "ColNum": 1, "Dat": f"25.0{i}", "DataFmt": f"25.0{i}"})
print(json.dumps({"DocID": "KS-1021", "DocVer": "3.2", "KeyDat": "BR100A;1", "rows": rows}))
PY
times=()
for _ in 1 2 3 4 5; do
  rm -rf "$work/sheet"
  start=$(date +%s%N)
  QT_QPA_PLATFORM=offscreen "$build/velmora-report" --packages "$work/packages" --values "$work/record.json" \
    --png "$work/sheet" --pdf "$work/sheet/record.pdf" >/dev/null 2>&1
  times+=($((($(date +%s%N) - start) / 1000000)))
done
pages=$(ls "$work/sheet"/page-*.png | wc -l)
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "3-screen record ($pages pages) to PNG and PDF: $median ms (median of 5, whole program run)"
cat "$work/list.txt"
