#!/usr/bin/env bash
# The Windows program with its answers redirected and its standard output on a console, under
# wine in tmux:
#   scripted_on_console.sh WORK POSIX_PROGRAM WINDOWS_PROGRAM RUN_ON_CONSOLE SOURCE_DIR
# runs the example as the README shows it (dirweave.exe < examples/answers.txt), reads the
# console's rows back (run_on_console, ReadConsoleOutputW) and fails unless they are the POSIX
# program's final screen, frames and all, and the page is the POSIX program's; then checks that
# the terminal around wine's console shows the frames too. Needs WINEPREFIX set to a prefix
# whose wine server is running.
set -euo pipefail
work=$1
posix=$2
windows=$3
run_on_console=$4
source=$5

if ! command -v tmux > /dev/null; then
  echo "tmux is not installed"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/posix" "$work/windows" "$work/shown"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for side in posix windows shown; do cp -r "$source/examples" "$work/$side/examples"; done
(cd "$work/posix" && LC_ALL=C.UTF-8 "$posix" < examples/answers.txt > screen.txt)

# The console's rows, read back.
cp "$windows" "$work/windows/dirweave.exe"
(cd "$work/windows" &&
  bash "$source/tests/wine/in_console.sh" "$WINEPREFIX" "$run_on_console" '.\dirweave.exe' \
    'examples\answers.txt' rows.txt > run.txt 2>&1) || fail "the run ended with status $?: $(cat "$work/windows/run.txt")"
top=$(printf '\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80')
grep -q "^$top" "$work/windows/rows.txt" 2> /dev/null || fail "the console shows no frame"
if ! diff "$work/posix/screen.txt" "$work/windows/rows.txt" > "$work/rows.diff"; then
  fail "the console's rows are not the POSIX program's final screen:"
  head -c 3000 "$work/rows.diff" >&2
fi
cmp -s "$work/posix/uploads.htm" "$work/windows/uploads.htm" || fail "the pages differ"

# What the terminal around wine's console shows.
socket="dirweave-scripted-console-$$"
trap 'tmux -L "$socket" kill-server 2> /dev/null || true' EXIT
cp "$windows" "$work/shown/dirweave.exe"
tmux -L "$socket" -f /dev/null new-session -d -x 120 -y 40 -c "$work/shown" \
  "wine ./dirweave.exe < examples/answers.txt; echo \$? > status.part; mv status.part status; sleep 60"
for _ in $(seq 1200); do
  [ -f "$work/shown/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/shown/status" 2> /dev/null)" = 0 ] || fail "the shown run did not end with status 0"
tmux -L "$socket" capture-pane -p > "$work/shown/capture.txt"
grep -qF "$(head -n 1 "$work/posix/screen.txt")" "$work/shown/capture.txt" ||
  fail "the terminal shows no frame: $(head -n 3 "$work/shown/capture.txt")"
grep -qF "$(sed -n 4p "$work/posix/screen.txt")" "$work/shown/capture.txt" ||
  fail "the terminal shows no answer row"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "the final screen on the console is the POSIX program's"
