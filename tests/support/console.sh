#!/usr/bin/env bash
# The console under PHP's built-in server on 127.0.0.1, for the console's tests.
#   console.sh start DIR MARIADB_DIR BUILD_DIR   makes a database "vmdb_console" in the MariaDB
#                                                fixture of MARIADB_DIR with the upload tables and
#                                                the console's migrations, serves the upload script
#                                                (server/vmdb) on it at UPLOAD_PORT, adds the users admin,
#                                                chief and guest (administrator, supervisor,
#                                                viewer; password "console-pass-1"), serves the
#                                                console on a free port with the tools of BUILD_DIR
#                                                and the demo packages, and writes DIR/env with
#                                                PORT, DATABASE, SOCKET, MYSQL_PORT and the
#                                                folders it uses
#   console.sh stop DIR                          stops it
set -euo pipefail
cmd=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=phpfixture.sh
. "$here/phpfixture.sh"

start() {
  local mariadb_dir=$1 build=$2
  stop_all
  # shellcheck disable=SC1091
  . "$mariadb_dir/env"
  mariadb --socket="$SOCKET" -uroot -e 'DROP DATABASE IF EXISTS vmdb_console; CREATE DATABASE vmdb_console'
  mariadb --socket="$SOCKET" -uroot --default-character-set=utf8mb4 vmdb_console <"$root/server/upload.sql"
  rm -rf "$dir/cache" "$dir/pictures"
  mkdir -p "$dir/cache" "$dir/pictures"
  cat >"$dir/env" <<ENV
PORT=
DATABASE=vmdb_console
SOCKET=$SOCKET
MYSQL_PORT=$PORT
VMDB_HOST=127.0.0.1
VMDB_PORT=$PORT
VMDB_NAME=vmdb_console
VMDB_USER=velm
VMDB_PASSWORD=tiro
VMDB_REPORT_TOOL=$build/velmora-report
VMDB_XLSX_TOOL=$build/velmora-xlsx
VMDB_PACKAGE_DIR=$root/demo/VelmoraDataV4
VMDB_CACHE_DIR=$dir/cache
VMDB_PICTURE_DIR=$dir/pictures
ENV
  set -a
  # shellcheck disable=SC1091
  . "$dir/env"
  set +a
  php "$root/server/console/bin/migrate.php" >/dev/null
  for user in "admin administrator" "chief supervisor" "guest viewer"; do
    set -- $user
    echo "console-pass-1" | php "$root/server/console/bin/create-user.php" "$1" "$2" >/dev/null
  done
  local port upload_port
  upload_port=$(free_port 38380 38479)
  mkdir -p "$dir/www"
  ln -sfn "$root/server/vmdb" "$dir/www/vmdb"
  setsid php -S "127.0.0.1:$upload_port" -t "$dir/www" >"$dir/upload.log" 2>&1 </dev/null &
  echo $! >"$dir/upload.pid"
  wait_for_port "$upload_port"
  echo "UPLOAD_PORT=$upload_port" >>"$dir/env"
  port=$(free_port 38280 38379)
  PHP_CLI_SERVER_WORKERS=4 setsid php -S "127.0.0.1:$port" -t "$root/server/console/public" \
    "$root/server/console/public/index.php" >"$dir/php.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  wait_for_port "$port"
  sed -i "s/^PORT=\$/PORT=$port/" "$dir/env"
  echo "console on http://127.0.0.1:$port/"
}

stop_all() {
  if [ -f "$dir/upload.pid" ]; then
    kill -- "-$(cat "$dir/upload.pid")" 2>/dev/null || true
    rm -f "$dir/upload.pid"
  fi
  stop
}

case $cmd in
  start) start "$3" "$4" ;;
  stop) stop_all ;;
  *) echo "usage: $0 start DIR MARIADB_DIR BUILD_DIR | stop DIR" >&2; exit 2 ;;
esac
