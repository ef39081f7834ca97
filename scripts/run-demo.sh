#!/usr/bin/env bash
# Installs what the terminal needs, builds it and starts it on the bundled demo documents.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/velmora"
