#!/usr/bin/env bash
# The supervisors' console with demo records, on this machine: a private MariaDB with the upload
# tables and the console's tables, demo inspection records entered through the terminal's record
# store and sent by the terminal's uploader to the example upload script, and the console under
# PHP's built-in server. Everything lives in one run folder (build/console-demo, or $1); Ctrl-C
# stops both servers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run=${1:-$root/build/console-demo}
port=${CONSOLE_PORT:-8080}
mkdir -p "$run"
run=$(cd "$run" && pwd)
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "port $port is in use: choose another with CONSOLE_PORT=..." >&2
  exit 1
fi
build=$root/build

"$root/scripts/install-deps.sh"
if [ ! -x "$build/velmora-report" ] || [ ! -x "$build/velmora-demo-records" ]; then
  "$root/scripts/build.sh"
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  "$root/tests/support/mariadb.sh" stop "$run/mariadb" >/dev/null || true
}
trap cleanup EXIT

"$root/tests/support/mariadb.sh" start "$run/mariadb"
# shellcheck disable=SC1091
. "$run/mariadb/env"
mariadb --socket="$SOCKET" -uroot -e 'DROP DATABASE IF EXISTS vmdb; CREATE DATABASE vmdb'
mariadb --socket="$SOCKET" -uroot --default-character-set=utf8mb4 vmdb <"$root/server/upload.sql"

export VMDB_HOST=127.0.0.1 VMDB_PORT=$PORT VMDB_NAME=vmdb VMDB_USER=velm VMDB_PASSWORD=tiro
export VMDB_PICTURE_DIR=$run/pictures VMDB_PACKAGE_DIR=$root/demo/VelmoraDataV4
export VMDB_CACHE_DIR=$run/cache VMDB_REPORT_TOOL=$build/velmora-report
export VMDB_XLSX_TOOL=$build/velmora-xlsx
rm -rf "$run/cache"
mkdir -p "$run/pictures" "$run/cache" "$run/www"
php "$root/server/console/bin/migrate.php"
echo "console-demo" | php "$root/server/console/bin/create-user.php" admin administrator 管理者 >/dev/null
echo "console-demo" | php "$root/server/console/bin/create-user.php" chief supervisor 品質課長 >/dev/null
echo "console-demo" | php "$root/server/console/bin/create-user.php" guest viewer 閲覧者 >/dev/null

# The example upload script on its own port, on the same database.
free_port() {
  for p in $(seq "$1" "$2"); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo "no free port in $1-$2" >&2; exit 1
}
upload_port=$(free_port 38480 38579)
ln -sfn "$root/server/vmdb" "$run/www/vmdb"
setsid php -S "127.0.0.1:$upload_port" -t "$run/www" >"$run/upload.log" 2>&1 </dev/null &
pids+=($!)
sleep 0.5

rm -f "$run/vm.db"* "$run/upload.key"
php "$root/server/console/bin/register-terminal.php" T-01 "第1ライン 検査台" "$run/upload.key"
"$build/velmora-demo-records" --packages "$VMDB_PACKAGE_DIR" --db "$run/vm.db" --records 40 \
  --terminal T-01 --upload "http://127.0.0.1:$upload_port/vmdb/" --key-file "$run/upload.key"

setsid php -S "127.0.0.1:$port" -t "$root/server/console/public" \
  "$root/server/console/public/index.php" >"$run/console.log" 2>&1 </dev/null &
pids+=($!)
echo
echo "console on http://127.0.0.1:$port/  (users admin, chief, guest; password console-demo)"
echo "Ctrl-C stops it."
wait
