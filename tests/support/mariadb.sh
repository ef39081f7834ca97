#!/usr/bin/env bash
# A private MariaDB server on 127.0.0.1 for the server-mode tests.
#   mariadb.sh start DIR   makes a data folder in DIR, starts the server on a free port, creates the
#                          user velm (password tiro) and writes DIR/env with PORT and SOCKET
#   mariadb.sh stop DIR    stops it
# Tests read DIR/env. A server already running from DIR is reused.
set -euo pipefail
cmd=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pidfile=$dir/mariadbd.pid
socket=$dir/mariadbd.sock

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

# The SQL mode of a stock MySQL 8 server, the strictest the terminal meets: every query must
# group by or aggregate each column it selects (ONLY_FULL_GROUP_BY). MariaDB's own default is laxer.
sql_mode=ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION

user_args=()
if [ "$(id -u)" -eq 0 ]; then user_args=(--user=root); fi

stop() {
  if running; then
    pid=$(cat "$pidfile")
    kill "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/env"
}

free_port() {
  for port in $(seq 33306 33399); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo "no free port for MariaDB" >&2; exit 1
}

start() {
  if running && [ -f "$dir/env" ]; then echo "MariaDB already running"; return; fi
  stop
  rm -rf "$dir/data"
  mariadb-install-db --no-defaults "${user_args[@]}" --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/install.log" 2>&1
  port=$(free_port)
  # Its temporary tables stay in its own folder, out of reach of whatever cleans /tmp.
  mkdir -p "$dir/tmp"
  # Output goes to files so that a caller waiting on this script's pipes is not held by the server.
  setsid /usr/sbin/mariadbd --no-defaults "${user_args[@]}" --datadir="$dir/data" --socket="$socket" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$pidfile" --skip-log-bin \
    --character-set-server=utf8mb4 --innodb-buffer-pool-size=32M --log-error="$dir/error.log" \
    --tmpdir="$dir/tmp" \
    --sql-mode="$sql_mode" \
    >"$dir/stdout.log" 2>&1 </dev/null &
  for _ in $(seq 1 150); do
    mariadb-admin --socket="$socket" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --socket="$socket" -uroot <<SQL
CREATE USER IF NOT EXISTS 'velm'@'127.0.0.1' IDENTIFIED BY 'tiro';
CREATE USER IF NOT EXISTS 'velm'@'localhost' IDENTIFIED BY 'tiro';
GRANT ALL PRIVILEGES ON *.* TO 'velm'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'velm'@'localhost';
FLUSH PRIVILEGES;
SQL
  printf 'PORT=%s\nSOCKET=%s\n' "$port" "$socket" >"$dir/env"
  echo "MariaDB on 127.0.0.1:$port"
}

case $cmd in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
