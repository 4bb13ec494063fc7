#!/usr/bin/env bash
# Makes the README's pictures from the built program and the files in examples/:
#   docs/page.png  the example page as headless Chromium shows it
#   docs/form.png  the answered form as an 80 x 25 terminal shows it (run in tmux)
# Builds nothing. Needs chromium (or chromium-browser), tmux, base64 and the DejaVu fonts.
#
# Usage: docs/make-pictures.sh [PROGRAM]    (PROGRAM defaults to build/dirweave)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/dirweave}")
docs="$repo/docs"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }

chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "chromium is not on PATH" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not on PATH" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dirweave-pictures-XXXXXX")
socket="dirweave-pictures-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One headless browser run with a fresh profile; killed when it takes more than a minute.
browser() {
  local profile
  profile=$(mktemp -d "$work/profile-XXXXXX")
  local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
               --disable-component-update --disable-sync --disable-quic
               --hide-scrollbars --user-data-dir="$profile")
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  HOME="$profile" timeout -k 5 60 "$chromium" "${flags[@]}" "$@" 2>>"$work/browser.log"
}

# Copies the examples where the answers find them (examples/uploads.lst).
example_dir() {
  mkdir -p "$1/examples"
  cp "$repo/examples/uploads.lst" "$repo/examples/answers.txt" "$1/examples/"
}

make_page_picture() {
  local dir="$work/page"
  example_dir "$dir"
  (cd "$dir" && "$program" <examples/answers.txt >screen.txt)
  if grep -q "Error code" "$dir/screen.txt" || [ ! -s "$dir/uploads.htm" ]; then
    cat "$dir/screen.txt" >&2
    echo "the example run did not write its page" >&2
    exit 1
  fi
  browser --screenshot="$docs/page.png" --window-size=1000,700 "file://$dir/uploads.htm"
}

tmux_() { tmux -L "$socket" "$@"; }

# Waits up to ten seconds until the pane shows `text`.
wait_for_text() {
  local tries
  for tries in $(seq 100); do
    tmux_ capture-pane -p -t pictures | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "the form never showed: $1" >&2
  tmux_ capture-pane -p -t pictures >&2
  exit 1
}

# Waits up to ten seconds for the file `$1` to exist.
wait_for_file() {
  local tries
  for tries in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  echo "never appeared: $1" >&2
  exit 1
}

# Runs the program in tmux, types the example answers and keeps every byte it wrote to the
# terminal ($work/form.stream) and the pane at the end ($work/form.capture).
run_form() {
  local dir="$work/form"
  example_dir "$dir"
  # The program starts once the window has its final size and its output is being kept; the
  # pane stays open after it ends.
  local run="tmux -L $socket wait-for go && env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$program';"
  run+=" tmux -L $socket wait-for -S ended; exec sleep 3600"
  tmux_ -f /dev/null new-session -d -s pictures -x 80 -y 25 -c "$dir" "$run"
  tmux_ set-option -t pictures status off
  tmux_ resize-window -t pictures -x 80 -y 25
  tmux_ pipe-pane -o -t pictures "cat >'$work/form.stream'; touch '$work/form.stream.done'"
  tmux_ wait-for -S go
  wait_for_text "Filename to convert"
  local answer
  while IFS= read -r answer; do
    answer=${answer%$'\r'}
    tmux_ send-keys -t pictures -l -- "$answer"
    wait_for_text "$answer"
    tmux_ send-keys -t pictures Enter
  done <"$dir/examples/answers.txt"
  timeout 60 tmux -L "$socket" wait-for ended
  tmux_ capture-pane -e -p -N -t pictures >"$work/form.capture"
  tmux_ pipe-pane -t pictures
  wait_for_file "$work/form.stream.done"
}

# Draws the kept output in the PC colours once the drawing agrees with the tmux capture.
make_form_picture() {
  run_form
  local page="$work/terminal-picture"
  cp -r "$docs/terminal-picture" "$page"
  {
    printf 'const streamBase64 = "%s";\n' "$(base64 -w0 "$work/form.stream")"
    printf 'const captureBase64 = "%s";\n' "$(base64 -w0 "$work/form.capture")"
  } >"$page/screen-data.js"
  browser --dump-dom "file://$page/picture.html" >"$work/picture.dom"
  if ! grep -q '<pre id="verdict">agree</pre>' "$work/picture.dom"; then
    sed -n '/<pre id="verdict">/,/<\/pre>/p' "$work/picture.dom" >&2
    echo "the drawing of the terminal output does not match the tmux capture" >&2
    exit 1
  fi
  browser --screenshot="$docs/form.png" --window-size=960,600 "file://$page/picture.html"
}

make_page_picture
make_form_picture
echo "wrote $docs/page.png and $docs/form.png"
