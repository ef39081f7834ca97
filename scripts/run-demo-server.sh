#!/usr/bin/env bash
# Starts the terminal in server mode on the demo documents, with a private MariaDB and the
# example server scripts (server/vmdb) under PHP's built-in server, all on 127.0.0.1 and all
# under one run folder (build/demo-server, or the folder given as the first argument). Stopping
# the terminal stops both servers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run=${1:-$root/build/demo-server}
mkdir -p "$run/bin"
run=$(cd "$run" && pwd)

[ -x "$root/build/velmora" ] || "$root/scripts/build.sh"

php_pid=
cleanup() {
  [ -n "$php_pid" ] && kill -- "-$php_pid" 2>/dev/null || true
  "$root/tests/support/mariadb.sh" stop "$run/mariadb" >/dev/null || true
}
trap cleanup EXIT

"$root/tests/support/mariadb.sh" start "$run/mariadb"
# shellcheck disable=SC1091
. "$run/mariadb/env"
sql() { mariadb --socket="$SOCKET" -uroot --default-character-set=utf8mb4 "$@"; }
sql -e 'CREATE DATABASE IF NOT EXISTS vmdb'
cat "$root/server/schema.sql" "$root/server/demo-data.sql" | sql vmdb

# Server mode lists groups, documents and screens from the database; the screens themselves
# still come from the package folder. List the demo packages there.
python3 - "$root/demo/VelmoraDataV4" <<'PY' | sql vmdb
import csv, io, os, sys
folder = sys.argv[1]
def q(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "''") + "'"
for group in sorted(os.listdir(folder)):
    raw = open(os.path.join(folder, group, "header.txt"), "rb").read()
    text = raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp932")
    for f in csv.reader(io.StringIO(text), delimiter="\t"):
        if len(f) < 11:
            continue
        print(f"REPLACE INTO docgrp VALUES ({q(group)},{q(group + ' ' + f[2])},{q(f[0])},"
              f"{q(f[2])},{q(f[1])},{q(f[5])});")
        print(f"REPLACE INTO dochdr VALUES ({q(f[0])},{q(f[9])},{q(f[10])});")
PY

port=
for p in $(seq 38180 38279); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "no free port for php -S" >&2; exit 1; }
mkdir -p "$run/www"
ln -sfn "$root/server/vmdb" "$run/www/vmdb"
VMDB_HOST=127.0.0.1 VMDB_PORT=$PORT VMDB_NAME=vmdb VMDB_USER=velm VMDB_PASSWORD=tiro \
  setsid php -S "127.0.0.1:$port" -t "$run/www" >"$run/php.log" 2>&1 </dev/null &
php_pid=$!
echo "example server on http://127.0.0.1:$port/vmdb/ (supervisor password: vm1234)"

# The terminal reads DatabaseInfo.Ini beside its executable: run a copy in the run folder.
cp "$root/build/velmora" "$root/build/velmora-condition" "$run/bin/"
cat >"$run/bin/DatabaseInfo.Ini" <<INI
[FireDAC]
MYSUSE=ON
MYSSERVER=127.0.0.1:$port
MYSPORT=$PORT
MYSDATABASE=vmdb
SDCARDPATH=D
DATAPATH=$run/data

[Drives]
D=$root/demo
INI
"$run/bin/velmora"
