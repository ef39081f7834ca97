#!/usr/bin/env bash
# The example upload script under PHP's built-in server, on the private MariaDB of the "mariadb"
# fixture, for the upload tests.
#   uploadserver.sh start DIR MARIADB_DIR   makes the database vmdb_upload from server/upload.sql,
#                                           serves server/ on a free 127.0.0.1 port and writes
#                                           DIR/env with HTTPPORT and DATABASE
#   uploadserver.sh stop DIR                stops it
# Scripts under /vmdb/slow/ are the same scripts answered two seconds late (tests/support/
# uploadrouter.php), for tests that end a terminal in the middle of an upload.
set -euo pipefail
cmd=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pidfile=$dir/php.pid
database=vmdb_upload

stop() {
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    kill "$(cat "$pidfile")"
  fi
  rm -f "$pidfile" "$dir/env"
}

free_port() {
  for port in $(seq 38080 38179); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo "no free port for PHP" >&2; exit 1
}

start() {
  local mariadb_dir=$1
  stop
  # shellcheck disable=SC1091
  . "$mariadb_dir/env"
  mariadb --socket="$SOCKET" -uroot -e "DROP DATABASE IF EXISTS $database; CREATE DATABASE $database;"
  mariadb --socket="$SOCKET" -uroot "$database" <"$root/server/upload.sql"
  port=$(free_port)
  VMDB_HOST=127.0.0.1 VMDB_PORT=$PORT VMDB_NAME=$database VMDB_USER=velm VMDB_PASSWORD=tiro \
    PHP_CLI_SERVER_WORKERS=4 setsid php -S "127.0.0.1:$port" -t "$root/server" \
    "$here/uploadrouter.php" >"$dir/php.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  printf 'HTTPPORT=%s\nDATABASE=%s\n' "$port" "$database" >"$dir/env"
  echo "upload server on 127.0.0.1:$port"
}

case $cmd in
  start) start "$3" ;;
  stop) stop ;;
  *) echo "usage: $0 start DIR MARIADB_DIR | stop DIR" >&2; exit 2 ;;
esac
