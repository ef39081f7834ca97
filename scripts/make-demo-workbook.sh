#!/usr/bin/env bash
# Makes the demo workbook (demo/workbook/shaft-check-sheet.xlsx), imports it into the demo package
# G003 with velmora-import, checks the package, and draws the gallery pictures: the workbook's
# sheet as LibreOffice prints it beside the screen the terminal builds from it.
# Needs a built build/ (velmora-import, velmora-check, velmora_render), python3-xlsxwriter,
# ImageMagick, and for the sheet picture only libreoffice-calc-nogui and poppler-utils
# (apt-get install --no-install-recommends python3-xlsxwriter libreoffice-calc-nogui poppler-utils);
# none of them is needed by the build or the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
book=$root/demo/workbook/shaft-check-sheet.xlsx
gallery=$root/docs/gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$root/scripts/make-demo-workbook.py" "$book"
rm -rf "$root/demo/VelmoraDataV4/G003"
"$build/velmora-import" "$book" "$root/demo/VelmoraDataV4" --group G003
"$build/velmora-check" --render "$work/screens" "$root/demo/VelmoraDataV4/G003"

# The sheet as the spreadsheet application prints it (a private profile, no display).
HOME=$work/home soffice --headless --convert-to pdf --outdir "$work" "$book" >/dev/null
pdftoppm -png -r 110 -f 1 -l 1 "$work/shaft-check-sheet.pdf" "$work/sheet"
convert "$work"/sheet-1.png -trim +repage -bordercolor white -border 16 "$gallery/workbook-sheet.png"
screen=$(ls "$work"/screens/*S01*.png | head -n 1)
cp "$screen" "$gallery/workbook-screen.png"
# Side by side at the same height, for the README.
convert "$gallery/workbook-sheet.png" "$gallery/workbook-screen.png" -resize x520 \
  -bordercolor white -border 12x0 +append "$gallery/workbook-import.png"
echo "$gallery/workbook-import.png"
