#!/usr/bin/env bash
# Runs a Windows test program under wine on a terminal (a private tmux server), where wine gives
# it a real console; prints what it wrote and ends with its exit status.
#
#   tests/wine/in_console.sh WINEPREFIX PROGRAM.exe [ARGUMENTS ...]
set -euo pipefail

prefix=$1
shift
work=$(mktemp -d)
socket="dirweave-in-console-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

printf '%q ' "$@" > "$work/command"
tmux -L "$socket" -f /dev/null new-session -d -x 120 -y 40 \
  "env WINEPREFIX=$(printf '%q' "$prefix") WINEDEBUG=-all wine $(cat "$work/command") \
   > $work/out 2>&1; echo \$? > $work/status.part; mv $work/status.part $work/status"
for _ in $(seq 1200); do
  [ -f "$work/status" ] && break
  sleep 0.1
done
cat "$work/out" 2>/dev/null || true
if [ ! -f "$work/status" ]; then
  echo "in_console: $1 did not end within two minutes" >&2
  exit 1
fi
exit "$(cat "$work/status")"
