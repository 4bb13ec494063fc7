#!/usr/bin/env bash
# Packs the Windows release and checks it:
#   check_zip.sh WINDOWS_BUILD SCRATCH SOURCE_DIR CPACK CMAKE
# the zip holds exactly dirweave.exe, README.txt (the read-me for Windows users, with no
# picture or link syntax of Markdown) and dirweave.txt (the manual page as plain text, no
# formatting bytes left), both text files with CR LF line ends and nothing else, and the
# unpacked program converts the example under wine.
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
if [ "$contents" != "README.txt dirweave.exe dirweave.txt " ]; then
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
for text in README.txt dirweave.txt; do
  # Every line ends in CR LF, the last one too, and no CR stands elsewhere.
  if [ -n "$(tail -c 1 "$text")" ] || LC_ALL=C grep -q $'[^\r]$\|^$' "$text" ||
     [ "$(LC_ALL=C tr -cd '\r' < "$text" | wc -c)" != "$(wc -l < "$text")" ]; then
    echo "$text has lines that do not end in CR LF" >&2
    exit 1
  fi
done
if grep -q '](' README.txt; then
  echo "README.txt holds Markdown links or pictures: $(grep -m 1 '](' README.txt)" >&2
  exit 1
fi
grep -q 'dirweave.txt' README.txt || { echo "README.txt does not name the manual" >&2; exit 1; }
grep -q 'dirweave.exe < answers.txt' README.txt ||
  { echo "README.txt does not show a run with the answers from a file" >&2; exit 1; }
cp -r "$source/examples" examples
wine ./dirweave.exe < examples/answers.txt > screen.txt
grep -q 'Upload area' uploads.htm || { echo "the unpacked program wrote no page" >&2; exit 1; }
echo "the zip holds $contents and its program runs"
