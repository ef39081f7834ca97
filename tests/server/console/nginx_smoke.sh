#!/usr/bin/env bash
# The console behind nginx + php-fpm as docs/deploy-server.md sets it up (in a private folder,
# on the console fixture's database): pages answer through index.php with their headers, the
# style sheet is served as a file, no source file or setting is ever served, and a supervisor
# signs in.
#   nginx_smoke.sh CONSOLE_ENV WORK_DIR
set -euo pipefail
env_file=$1
work=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
rm -rf "$work"
mkdir -p "$work/run" "$work/logs" "$work/tmp"
set -a
# shellcheck disable=SC1090
. "$env_file"
set +a

cat >"$work/php-fpm.conf" <<CONF
[global]
pid = $work/run/php-fpm.pid
error_log = $work/logs/php-fpm.log
daemonize = no
[console]
listen = $work/run/php-fpm.sock
listen.owner = nobody
listen.group = nogroup
pm = static
pm.max_children = 2
clear_env = yes
env[VMDB_HOST] = $VMDB_HOST
env[VMDB_PORT] = $VMDB_PORT
env[VMDB_NAME] = $VMDB_NAME
env[VMDB_USER] = $VMDB_USER
env[VMDB_PASSWORD] = $VMDB_PASSWORD
env[VMDB_PICTURE_DIR] = $VMDB_PICTURE_DIR
env[VMDB_PACKAGE_DIR] = $VMDB_PACKAGE_DIR
env[VMDB_CACHE_DIR] = $work/cache
env[VMDB_REPORT_TOOL] = $VMDB_REPORT_TOOL
env[VMDB_XLSX_TOOL] = $VMDB_XLSX_TOOL
CONF
port=38580
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
temps=""
for t in client_body proxy fastcgi uwsgi scgi; do temps+="${t}_temp_path $work/tmp/$t; "; done
cat >"$work/nginx.conf" <<CONF
daemon off;
pid $work/run/nginx.pid;
error_log $work/logs/nginx-error.log;
events {}
http {
  include /etc/nginx/mime.types;
  access_log $work/logs/access.log;
  $temps
  server {
    listen 127.0.0.1:$port;
    root $root/server/console/public;
    location = /console.css { }
    location = /console.js { }
    location = /console.svg { }
    location / {
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME \$document_root/index.php;
      fastcgi_pass unix:$work/run/php-fpm.sock;
    }
  }
}
CONF
user_args=()
[ "$(id -u)" -eq 0 ] && user_args=(-R)
php-fpm8.2 -F "${user_args[@]}" -y "$work/php-fpm.conf" &
fpm=$!
nginx -c "$work/nginx.conf" -p "$work/" -e "$work/logs/nginx-error.log" &
web=$!
trap 'kill -QUIT $web $fpm 2>/dev/null; wait 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -S "$work/run/php-fpm.sock" ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done

base=http://127.0.0.1:$port
fail() { echo "FAIL: $*" >&2; exit 1; }
headers=$(curl -s -D - -o "$work/signin.html" "$base/signin")
grep -q "^HTTP/1.1 200" <<<"$headers" || fail "sign-in page: $headers"
grep -qi "^content-security-policy: default-src 'none'" <<<"$headers" || fail "no CSP"
grep -qi "^x-frame-options: DENY" <<<"$headers" || fail "no X-Frame-Options"
# grep -q leaves a pipe early and curl would fail on it under pipefail: read whole answers
css_headers=$(curl -s -D - -o /dev/null "$base/console.css")
grep -qi "^content-type: text/css" <<<"$css_headers" || fail "style sheet"
for path in /index.php/../../src/App.php /../texts/ja.php /src/Config.php /bin/migrate.php \
    /migrations/0001_console_users.sql /texts/ja.php; do
  body=$(curl -s --path-as-is "$base$path")
  grep -q "declare(strict_types\|CREATE TABLE\|<?php" <<<"$body" && fail "$path served its source"
done
jar=$work/cookies
signin_page=$(curl -s -c "$jar" -b "$jar" "$base/signin")
token=$(grep -o -m1 'name="csrf" value="[0-9a-f]*"' <<<"$signin_page" | sed 's/.*value="//;s/"//')
status=$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' -c "$jar" -b "$jar" \
  --data-urlencode "csrf=$token" --data-urlencode login=chief --data-urlencode password=console-pass-1 \
  "$base/signin")
[ "$status" = "303 $base/" ] || fail "sign-in answered $status"
curl -s -b "$jar" -o "$work/records.html" "$base/"
grep -q 'id="filter"' "$work/records.html" || fail "record list after sign-in: $(head -c 2000 "$work/records.html")"
echo "console behind nginx + php-fpm on port $port: ok"
