#!/usr/bin/env bash
# Builds the Debian package from the build tree build/ (or $1) and checks what it holds:
# the programs in /usr/bin, the configuration in /etc/velmora, the demo packages and example
# server in /usr/share/velmora, the desktop entry, icon and kiosk unit; then lintian, whose
# errors fail the script. Prints the path of the .deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$root/scripts/build.sh" "$build"
fi
# Only install rules change: nothing is compiled again for this. The tree is set back afterwards,
# so a plain `cmake --install` keeps installing into its prefix alone.
trap 'cmake -S "$root" -B "$build" -DVELMORA_DEB=OFF >/dev/null' EXIT
cmake -S "$root" -B "$build" -DVELMORA_DEB=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/velmora_*.deb | head -n 1)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=0
for path in ./usr/bin/velmora ./usr/bin/velmora-condition ./usr/bin/velmora-check \
    ./usr/bin/velmora-upload-key \
    ./usr/bin/velmora_render ./etc/velmora/DatabaseInfo.Ini \
    ./usr/share/velmora/demo/VelmoraDataV4/G001/header.txt \
    ./usr/share/velmora/demo/VelmoraDataV4/G001/data.txt \
    ./usr/share/velmora/server/schema.sql \
    ./usr/share/applications/velmora.desktop \
    ./usr/share/icons/hicolor/scalable/apps/velmora.svg \
    ./usr/lib/systemd/user/velmora.service \
    ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/deploy.md; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "make-deb: $deb lacks $path" >&2
    missing=1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-ipafont-gothic libqt6core6 libqt6widgets6 libsqlite3-0; do
  if ! grep -q "$dep" <<<"$depends"; then
    echo "make-deb: Depends lacks $dep: $depends" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ]

if command -v lintian >/dev/null; then
  # Errors fail; warnings are printed for the record.
  lintian --fail-on error "$deb"
fi
echo "$deb"
