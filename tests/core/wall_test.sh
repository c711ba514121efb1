#!/usr/bin/env bash
# The wall: no file under src/core (nor src/history) includes a Qt Gui or
# Widgets header in any spelling (<QWidget>, <QtWidgets/QWidget>, <QtGui>, ...). Core's include path
# holds Qt's root, so the compiler alone would let <QtWidgets/QWidget> through.
# Usage: wall_test.sh SOURCE_DIR QT_HEADER_FOLDER...
set -u
core="$1"
shift
headers=$(mktemp)
trap 'rm -f "$headers"' EXIT
for folder in "$@"; do
    [ -d "$folder" ] || { echo "FAIL: no Qt header folder $folder"; exit 1; }
    module=$(basename "$folder")
    echo "$module" >>"$headers"
    ls "$folder" | sed "s|^|$module/|" >>"$headers"
    ls "$folder" >>"$headers"
done
found=$(grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$core" |
    sed -E 's/.*[<"]([^>"]+)[>"].*/\1/' | sort -u | grep -Fxf "$headers")
if [ -n "$found" ]; then
    echo "FAIL: $core includes Gui or Widgets headers:"
    echo "$found"
    exit 1
fi
echo "wall: $core includes no Gui or Widgets header"
