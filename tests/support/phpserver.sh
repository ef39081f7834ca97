#!/usr/bin/env bash
# The example server scripts under PHP's built-in server on 127.0.0.1, for the exchange tests.
#   phpserver.sh start DIR MARIADB_DIR   loads server/schema.sql, server/demo-data.sql and
#                                        server/upload.sql into a database "vmdb_test" of the
#                                        MariaDB fixture in MARIADB_DIR, serves server/vmdb as
#                                        /vmdb/ and the test scripts of tests/support/php as
#                                        /testing/ on a free port, and writes DIR/env with PORT
#                                        and DATABASE
# Scripts under /vmdb/slow/ are the same scripts answered two seconds late (phprouter.php), for
# tests that end a terminal in the middle of an upload.
#   phpserver.sh stop DIR                stops it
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
  local mariadb_dir=$1
  stop
  # shellcheck disable=SC1091
  . "$mariadb_dir/env"
  mariadb --socket="$SOCKET" -uroot -e 'DROP DATABASE IF EXISTS vmdb_test; CREATE DATABASE vmdb_test'
  cat "$root/server/schema.sql" "$root/server/demo-data.sql" "$root/server/upload.sql" |
    mariadb --socket="$SOCKET" -uroot --default-character-set=utf8mb4 vmdb_test
  mkdir -p "$dir/www"
  ln -sfn "$root/server/vmdb" "$dir/www/vmdb"
  ln -sfn "$here/php" "$dir/www/testing"
  port=$(free_port 38080 38179)
  # Several workers, so a script that sleeps does not hold up the others.
  mkdir -p "$dir/pictures"
  PHP_CLI_SERVER_WORKERS=4 VMDB_HOST=127.0.0.1 VMDB_PORT=$PORT VMDB_NAME=vmdb_test \
    VMDB_USER=velm VMDB_PASSWORD=tiro VMDB_PICTURE_DIR="$dir/pictures" \
    setsid php -S "127.0.0.1:$port" -t "$dir/www" "$here/phprouter.php" >"$dir/php.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  wait_for_port "$port"
  printf 'PORT=%s\nDATABASE=vmdb_test\nPICTURES=%s\n' "$port" "$dir/pictures" >"$dir/env"
  echo "php -S on 127.0.0.1:$port"
}

case $cmd in
  start) start "$3" ;;
  stop) stop ;;
  *) echo "usage: $0 start DIR MARIADB_DIR | stop DIR" >&2; exit 2 ;;
esac
