#!/usr/bin/env bash
# Packs the Windows release and checks it:
#   check_zip.sh WINDOWS_BUILD SCRATCH SOURCE_DIR CPACK CMAKE
# the zip holds exactly dirweave.exe, README.md and dirweave.txt (the manual page as plain
# text, no formatting bytes left), and the unpacked program converts the example under wine.
set -euo pipefail
build=$1
scratch=$2
source=$3
cpack=$4
cmake=$5

rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" > "$scratch/cpack.txt"
zip=$(ls "$scratch"/dirweave-*-win64.zip)
contents=$("$cmake" -E tar tf "$zip" | sort | tr '\n' ' ')
if [ "$contents" != "README.md dirweave.exe dirweave.txt " ]; then
  echo "the zip holds: $contents" >&2
  exit 1
fi
cd "$scratch/unpacked"
"$cmake" -E tar xf "$zip"
grep -q '^NAME' dirweave.txt || { echo "dirweave.txt is no manual page" >&2; exit 1; }
if LC_ALL=C grep -q $'[\b\x1b]' dirweave.txt; then
  echo "dirweave.txt holds formatting bytes" >&2
  exit 1
fi
cp -r "$source/examples" examples
wine ./dirweave.exe < examples/answers.txt > screen.txt
grep -q 'Upload area' uploads.htm || { echo "the unpacked program wrote no page" >&2; exit 1; }
echo "the zip holds $contents and its program runs"
