#!/usr/bin/env bash
# The fleet test: a 3-node MariaDB Galera cluster on 127.0.0.1, nginx in front of two php-fpm
# pools that use different nodes, and 20 simulated terminals (build/.../fleet_terminal, the real
# uploader) each uploading a few thousand records and history rows. One node is killed in the
# middle of the uploads and started again. Afterwards every node must hold every row that any
# terminal marked sent, once, and every row must be sent. Then the same harness measures upload
# throughput (all terminals together) against bare batched PDO inserts of the same rows on the
# same cluster, three times by turns, and prints "ratio: X" (the median of upload time / insert
# time). Exits non-zero on any fault.
#   scripts/fleet-test.sh [BUILD]     (default build/; needs fleet_terminal built there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
terminal_bin=$build/tests/core/upload/fleet_terminal
terminals=${FLEET_TERMINALS:-20}
records=${FLEET_RECORDS:-1000} # per terminal and round: two cells each, each with its history row
[ -x "$terminal_bin" ] || { echo "fleet: $terminal_bin is not built" >&2; exit 1; }

work=$(mktemp -d /tmp/velmora-fleet.XXXXXX)
chmod 755 "$work"
base_port=${FLEET_PORT:-34500}
node_port() { echo $((base_port + $1)); }      # SQL
gcomm_port() { echo $((base_port + 10 + $1)); } # group communication
ist_port() { echo $((base_port + 20 + $1)); }
sst_port() { echo $((base_port + 30 + $1)); }
http_port=$((base_port + 40))
user_args=()
[ "$(id -u)" -eq 0 ] && user_args=(--user=mysql)
started=$(date +%s)
say() { echo "fleet [$(($(date +%s) - started)) s]: $*"; }

cleanup() {
  for pidfile in "$work"/run/*.pid "$work"/node*/mariadbd.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  sleep 1
  for pidfile in "$work"/node*/mariadbd.pid; do
    [ -f "$pidfile" ] && kill -9 "$(cat "$pidfile")" 2>/dev/null || true
  done
  if [ "${FLEET_KEEP:-}" = "" ]; then rm -rf "$work"; else echo "fleet: kept $work"; fi
}
trap cleanup EXIT

sql() { # node, SQL...
  local n=$1
  shift
  mariadb --no-defaults -uroot --socket="$work/node$n/mariadbd.sock" -N -B vmdb -e "$*"
}

write_node_config() {
  local n=$1 dir=$work/node$1
  mkdir -p "$dir"
  cat >"$dir/my.cnf" <<CNF
[mariadbd]
datadir=$dir/data
socket=$dir/mariadbd.sock
pid-file=$dir/mariadbd.pid
port=$(node_port "$n")
bind-address=127.0.0.1
log-error=$dir/error.log
skip-log-bin
character-set-server=utf8mb4
binlog_format=ROW
innodb_autoinc_lock_mode=2
innodb_buffer_pool_size=64M
innodb_log_file_size=32M
innodb_flush_log_at_trx_commit=2
max_connections=200
wsrep_on=ON
wsrep_provider=/usr/lib/galera/libgalera_smm.so
wsrep_cluster_name=velmora-fleet
wsrep_cluster_address=gcomm://127.0.0.1:$(gcomm_port 1),127.0.0.1:$(gcomm_port 2),127.0.0.1:$(gcomm_port 3)
wsrep_node_address=127.0.0.1:$(gcomm_port "$n")
wsrep_sst_receive_address=127.0.0.1:$(sst_port "$n")
wsrep_sst_method=rsync
wsrep_provider_options="gmcast.listen_addr=tcp://127.0.0.1:$(gcomm_port "$n");ist.recv_addr=127.0.0.1:$(ist_port "$n");gcache.size=64M"
CNF
  mkdir -p "$dir/data"
  [ "$(id -u)" -eq 0 ] && chown -R mysql:mysql "$dir"
  return 0
}

start_node() { # node, extra arguments
  local n=$1 dir=$work/node$1
  shift
  setsid /usr/sbin/mariadbd --defaults-file="$dir/my.cnf" "${user_args[@]}" "$@" \
    >"$dir/stdout.log" 2>&1 </dev/null &
  disown
  for _ in $(seq 1 600); do
    if [ "$(mariadb --no-defaults -uroot --socket="$dir/mariadbd.sock" -N -B \
      -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | cut -f2)" = ON ]; then
      return 0
    fi
    sleep 0.1
  done
  echo "fleet: node $n did not become ready" >&2
  tail -20 "$dir/error.log" >&2
  return 1
}

wait_synced() { # node
  for _ in $(seq 1 600); do
    [ "$(sql "$1" "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2)" = Synced ] && return 0
    sleep 0.1
  done
  echo "fleet: node $1 is not synced" >&2
  return 1
}

start_cluster() {
  for n in 1 2 3; do write_node_config "$n"; done
  mariadb-install-db --no-defaults "${user_args[@]}" --datadir="$work/node1/data" \
    --auth-root-authentication-method=normal --skip-test-db >"$work/node1/install.log" 2>&1
  start_node 1 --wsrep-new-cluster
  mariadb --no-defaults -uroot --socket="$work/node1/mariadbd.sock" <<SQL
CREATE DATABASE vmdb;
CREATE USER 'app'@'127.0.0.1' IDENTIFIED BY 'app';
GRANT ALL PRIVILEGES ON vmdb.* TO 'app'@'127.0.0.1';
SQL
  sql 1 "$(cat "$root/server/upload.sql")"
  sql 1 "CREATE TABLE vmDataBare LIKE vmDataUpload; CREATE TABLE vmAuditBare LIKE vmAuditUpload;"
  start_node 2
  start_node 3
  say "cluster of $(sql 1 "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2) nodes ready"
}

start_web() {
  mkdir -p "$work/run" "$work/logs" "$work/www" "$work/pictures" "$work/temp"
  chown nobody:nogroup "$work/pictures" 2>/dev/null || true
  ln -s "$root/server/vmdb" "$work/www/vmdb"
  local pool
  {
    printf '[global]\npid = %s/run/php-fpm.pid\nerror_log = %s/logs/php-fpm.log\ndaemonize = no\n' "$work" "$work"
    for pool in a b; do
      local node=1
      [ "$pool" = b ] && node=2
      cat <<POOL
[$pool]
user = nobody
group = nogroup
listen = $work/run/php-$pool.sock
listen.owner = nobody
listen.group = nogroup
pm = static
pm.max_children = 10
clear_env = yes
env[VMDB_HOST] = 127.0.0.1
env[VMDB_PORT] = $(node_port $node)
env[VMDB_NAME] = vmdb
env[VMDB_USER] = app
env[VMDB_PASSWORD] = app
env[VMDB_PICTURE_DIR] = $work/pictures
POOL
    done
  } >"$work/php-fpm.conf"
  cat >"$work/nginx.conf" <<NGINX
daemon off;
pid $work/run/nginx.pid;
error_log $work/logs/nginx-error.log;
worker_processes 2;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $work/temp/body;
  fastcgi_temp_path $work/temp/fastcgi;
  proxy_temp_path $work/temp/proxy;
  uwsgi_temp_path $work/temp/uwsgi;
  scgi_temp_path $work/temp/scgi;
  client_max_body_size 8m;
  upstream pools {
    server unix:$work/run/php-a.sock max_fails=0;
    server unix:$work/run/php-b.sock max_fails=0;
  }
  server {
    listen 127.0.0.1:$http_port;
    root $work/www;
    location ~ ^/vmdb/[a-z_]+\.php\$ {
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME \$document_root\$fastcgi_script_name;
      fastcgi_pass pools;
    }
    location / { return 404; }
  }
}
NGINX
  setsid php-fpm8.2 -F -R -y "$work/php-fpm.conf" >"$work/logs/php-fpm.out" 2>&1 </dev/null &
  setsid nginx -c "$work/nginx.conf" -p "$work/" -e "$work/logs/nginx-error.log" \
    >"$work/logs/nginx.out" 2>&1 </dev/null &
  for _ in $(seq 1 100); do
    [ -S "$work/run/php-a.sock" ] && [ -S "$work/run/php-b.sock" ] &&
      (exec 3<>"/dev/tcp/127.0.0.1/$http_port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "fleet: nginx or php-fpm did not start" >&2
  cat "$work/logs/"* >&2
  return 1
}

make_terminals() {
  mkdir -p "$work/terminals"
  local values=()
  for t in $(seq -w 1 "$terminals"); do
    local dir=$work/terminals/T$t
    mkdir -p "$dir"
    "$build/velmora-upload-key" "$dir/upload.key" >/dev/null 2>&1
    values+=("('T$t', UNHEX('$(cat "$dir/upload.key")'))")
  done
  sql 1 "INSERT INTO vmTerminal (TerminalID, UploadKey) VALUES $(IFS=,; echo "${values[*]}")"
}

write_round() { # tag: every terminal writes its records again, in parallel
  local pids=()
  for dir in "$work"/terminals/T*; do
    "$terminal_bin" "$dir/vm.db" write "$records" "$1" & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for dir in "$work"/terminals/T*; do
    "$terminal_bin" "$dir/vm.db" batches "$dir/batches.json"
  done
}

upload_all() { # runs every terminal's uploader at once; prints the seconds it took
  local pids=() begin end
  begin=$(date +%s.%N)
  for dir in "$work"/terminals/T*; do
    "$terminal_bin" "$dir/vm.db" upload "http://127.0.0.1:$http_port/vmdb/" "$(basename "$dir")" \
      "$dir/upload.key" >>"$work/uploads.log" 2>>"$work/upload-failures.log" & pids+=($!)
  done
  if [ "${1:-}" = kill ]; then
    # Once a fifth of the rows is on the cluster, while the terminals are still sending.
    until [ "$(sql 1 "SELECT (SELECT COUNT(*) FROM vmDataUpload) + (SELECT COUNT(*) FROM vmAuditUpload)")" -ge $((rows / 5)) ]; do
      sleep 0.05
    done
    local running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    [ "$running" -gt 0 ] || { echo "fleet: the uploads ended before the node was killed" >&2; return 1; }
    say "killing node 2 (behind pool b) while $running terminals are uploading" >&2
    kill -9 "$(cat "$work/node2/mariadbd.pid")"
    sleep 4
    start_node 2
    wait_synced 2
    say "node 2 is back and synced" >&2
  fi
  local failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  end=$(date +%s.%N)
  [ "$failed" -eq 0 ] || { echo "fleet: a terminal did not finish" >&2; tail "$work/upload-failures.log" >&2; return 1; }
  awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

bare_all() { # the same rows through PDO straight into copies of the tables, one process each
  local pids=() begin end n=0
  sql 1 "DELETE FROM vmDataBare; DELETE FROM vmAuditBare;"
  begin=$(date +%s.%N)
  for dir in "$work"/terminals/T*; do
    n=$((n + 1))
    php "$root/scripts/fleet/bare-insert.php" "$(node_port $((n % 2 + 1)))" "$(basename "$dir")" \
      "$dir/batches.json" & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  end=$(date +%s.%N)
  awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# Every node holds exactly the rows the terminals marked sent, and every row is sent.
check_nodes() {
  local expected_records=0 expected_audit=0 fault=0
  for dir in "$work"/terminals/T*; do
    local id
    id=$(basename "$dir")
    local unsent
    unsent=$("$terminal_bin" "$dir/vm.db" sent "$dir/sent")
    [ "$unsent" -eq 0 ] || { echo "fleet: $id has $unsent rows unsent" >&2; fault=1; }
    LC_ALL=C sort "$dir/sent.records" >"$dir/local.records"
    LC_ALL=C sort "$dir/sent.audit" >"$dir/local.audit"
    expected_records=$((expected_records + $(wc -l <"$dir/local.records")))
    expected_audit=$((expected_audit + $(wc -l <"$dir/local.audit")))
    for n in 1 2 3; do
      sql "$n" "SELECT KeyDat, Address, Dat FROM vmDataUpload WHERE TerminalID='$id'" |
        LC_ALL=C sort >"$dir/node$n.records"
      sql "$n" "SELECT AuditID FROM vmAuditUpload WHERE TerminalID='$id'" | LC_ALL=C sort >"$dir/node$n.audit"
      if ! cmp -s "$dir/local.records" "$dir/node$n.records" || ! cmp -s "$dir/local.audit" "$dir/node$n.audit"; then
        echo "fleet: node $n differs from terminal $id" >&2
        fault=1
      fi
    done
  done
  for n in 1 2 3; do
    local records audit
    records=$(sql "$n" "SELECT COUNT(*) FROM vmDataUpload")
    audit=$(sql "$n" "SELECT COUNT(*) FROM vmAuditUpload")
    if [ "$records" -ne "$expected_records" ] || [ "$audit" -ne "$expected_audit" ]; then
      echo "fleet: node $n holds $records/$audit rows, the terminals sent $expected_records/$expected_audit" >&2
      fault=1
    fi
  done
  [ "$fault" -eq 0 ] && say "all 3 nodes hold the $expected_records records and $expected_audit history rows once"
  return "$fault"
}

start_cluster
start_web
make_terminals
say "$terminals terminals registered"

write_round first
rows=$(cat "$work"/terminals/T*/batches.json | grep -o '"AuditID"' | wc -l)
rows=$((rows * 2)) # each history row has its record row
say "round 1: $rows rows to upload, node 2 killed on the way"
upload_all kill >/dev/null
check_nodes

# The throughput: upload rounds and bare inserts of the same rows take turns, three pairs, so a
# busy spell of the machine falls on both sides; the ratio is the median of the pairs'.
ratios=()
for pass in 1 2 3; do
  write_round "pass$pass"
  say "throughput pass $pass: $rows rows again, uploaded then inserted bare"
  upload_seconds=$(upload_all)
  check_nodes
  bare_seconds=$(bare_all)
  bare_rows=$(($(sql 1 "SELECT COUNT(*) FROM vmDataBare") + $(sql 1 "SELECT COUNT(*) FROM vmAuditBare")))
  [ "$bare_rows" -eq "$rows" ] || { echo "fleet: the bare inserts stored $bare_rows of $rows rows" >&2; exit 1; }
  awk -v n="$rows" -v u="$upload_seconds" -v b="$bare_seconds" 'BEGIN {
    printf "upload: %d rows in %.2f s (%.0f rows/s); bare PDO inserts: %.2f s (%.0f rows/s); x%.2f\n", n, u, n / u, b, n / b, u / b
  }' >>"$work/result"
  ratios+=("$(awk -v u="$upload_seconds" -v b="$bare_seconds" 'BEGIN { printf "%.4f", u / b }')")
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{ r[NR] = $1 } END { printf "ratio: %.2f\n", r[int((NR + 1) / 2)] }' >>"$work/result"
say "done"
cat "$work/result"
