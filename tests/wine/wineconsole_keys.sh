#!/usr/bin/env bash
# The Windows program in wineconsole under Xvfb, typed with real X key events (xdotool): the
# keys that tmux cannot send to wine (keypad Enter, Ctrl+Break, Shift+Tab and Ctrl+Home as key
# records), and the form's colours on a screenshot.
#
#   wineconsole_keys.sh CASE WORK POSIX_PROGRAM WINDOWS_PROGRAM [SCREENSHOT]
#
# CASE is form (the whole form typed; the page must be the POSIX program's for the same
# answers, the screenshot must show the form's colours), break_in_form (Ctrl+Break: status 0,
# no page), break_in_conversion (Ctrl+C while the listing is read: status 0, the page cut
# short), own_window (the program alone in its window: at the end it waits for a key, saying
# so on the bottom row, and the page is whole) or own_window_error (the same after the error
# window of a missing listing). The cases run from cmd end without a key; the
# program alone in its console waits for one at every ending.
# WINEPREFIX names a prefix of these tests alone: its wine server is started here, on the X
# display made here (wine's desktop process keeps the display of the server's first window),
# and stopped at the end.
set -euo pipefail
case=$1
work=$(realpath -m "$2")
posix=$(realpath -m "$3")
windows=$(realpath -m "$4")
screenshot=$(realpath -m "${5:-$work/form.png}")

for tool in Xvfb xdotool xdpyinfo convert import wineconsole winepath; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"
printf '%s\r\n' 'ARCHIVE.ZIP       512  03-01-24 First file of the area' \
  'README.TXT        980  02-15-24 Read this first' > uploads.lst

# An X display of our own; Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1024x768x24 3> display.txt >/dev/null 2>&1 &
xvfb=$!
console=
stop() {
  if [ -n "$console" ]; then kill "$console" 2>/dev/null || true; fi
  wineserver -k </dev/null >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
display=$(tr -d '\n' < display.txt)
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -p "$WINEPREFIX"
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

# The program in a console window. For the screenshot cmd keeps the window open on the final
# picture until a key; a break in the conversion would reach cmd too, which then drops the
# rest of its command line, so there the program runs alone and its status is wineconsole's.
program=$(winepath -w "$windows")
if [ "$case" = break_in_conversion ] || [ "${case#own_window}" != "$case" ]; then
  (wineconsole "$program" >/dev/null 2>&1; echo $? > status.txt) &
else
  wineconsole cmd /c "$program & echo %errorlevel%> status.txt & pause > nul" >/dev/null 2>&1 &
fi
console=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name 'dirweave|cmd' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no console window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 1

keys() { xdotool key --delay 40 "$@"; }
text() { xdotool type --delay 30 "$1"; }
fail() { echo "FAIL ($case): $*" >&2; exit 1; }
# Waits until the window's bottom row shows light grey text (the prompt to close the window);
# the program must still be running then, waiting for the key.
wait_for_close_prompt() {
  for _ in $(seq 300); do
    [ ! -f status.txt ] || fail "the program ended without waiting for a key"
    timeout 10 import -window "$window" "$work/bottom.png" 2>/dev/null || true
    if convert "$work/bottom.png" -crop 272x16+0+384 -unique-colors txt: 2>/dev/null |
      grep -q '#C0C0C0'; then
      [ ! -f status.txt ] || fail "the program ended without waiting for a key"
      return 0
    fi
    sleep 0.1
  done
  fail "no prompt to close the window on the bottom row"
}
wait_for_status() {
  for _ in $(seq 300); do
    [ -f status.txt ] && return 0
    sleep 0.1
  done
  fail "the program did not end"
}
# The colour of the window's pixel in the middle of the cell at row, column (from 1).
cell_colour() {
  convert "$screenshot" -format "%[pixel:p{$((($2 - 1) * 8 + 4)),$((($1 - 1) * 16 + 8))}]" info:
}

case $case in
  form)
    # Each answer is put right with the keys; keypad Enter ends most of them.
    text xuploads.lxt; keys Home Delete End Left Left Delete Insert s shift+Tab F1 KP_Enter
    text "Upload zone"; keys ctrl+Left ctrl+End; text area; keys ctrl+Home Up Return
    text paper.gif; keys Tab KP_Enter
    text 12; keys Escape; text 1; keys KP_Enter
    text uploads; keys Home ctrl+Right; text .htm; keys KP_Enter
    text files/; keys Right BackSpace KP_Enter
    text "Main page"; keys KP_Enter
    text index.htm; keys KP_Enter
    wait_for_status
    import -window "$window" "$screenshot"
    printf '%s\r\n' uploads.lst "Upload area" paper.gif 1 posix.htm files/ "Main page" \
      index.htm > answers.txt
    LC_ALL=C.UTF-8 "$posix" < answers.txt > /dev/null
    [ -f uploads.htm ] || fail "no page"
    cmp -s uploads.htm posix.htm || fail "the page differs from the POSIX program's"
    [ "$(cell_colour 5 60)" = "srgb(0,0,128)" ] || fail "row 5 is not blue: $(cell_colour 5 60)"
    [ "$(cell_colour 13 70)" = "srgb(192,192,192)" ] || fail "row 13 is not light grey"
    [ "$(cell_colour 20 40)" = "srgb(0,0,0)" ] || fail "row 20 is not black"
    convert "$screenshot" -crop 640x16+0+16 -unique-colors txt: | grep -q '#FFFF00' ||
      fail "the title is not yellow"
    ;;
  break_in_form)
    text uploads.lst; keys KP_Enter; text Upload; sleep 0.5; keys ctrl+Break
    wait_for_status
    [ ! -e uploads.htm ] || fail "a page was made"
    ;;
  break_in_conversion)
    # An endless listing: the conversion runs until the break key stops it.
    ln -s /dev/zero big.lst
    for answer in big.lst "Upload area" paper.gif 1 uploads.htm files/ "Main page" index.htm; do
      text "$answer"; keys Return
    done
    for _ in $(seq 3000); do [ -e uploads.htm ] && break; sleep 0.01; done
    # wineconsole sends Ctrl+Break as a key record alone, never as the control event that
    # Windows sends: while the conversion runs only Ctrl+C (the control event, as processed
    # input is on again) reaches the program.
    keys ctrl+c
    wait_for_close_prompt
    keys space
    wait_for_status
    rm -f big.lst
    # The page keeps what was written before the break: the head and the empty first row.
    [ "$(tail -c 16 uploads.htm | tr -d '\r\n')" = '<TD></TD></TR>' ] ||
      fail "the page does not end with the head written before the break"
    ;;
  own_window | own_window_error)
    listing=uploads.lst
    [ "$case" = own_window ] || listing=missing.lst
    for answer in "$listing" "Upload area" paper.gif 1 uploads.htm files/ "Main page" index.htm; do
      text "$answer"; keys Return
    done
    wait_for_close_prompt
    if [ "$case" = own_window ]; then
      grep -q '</TABLE>' uploads.htm || fail "the page is not whole before the key"
    else
      # The error window's red on rows 14-17 stays above the prompt.
      import -window "$window" "$screenshot"
      [ "$(cell_colour 15 40)" = "srgb(128,0,0)" ] || fail "no error window: $(cell_colour 15 40)"
    fi
    keys space
    wait_for_status
    ;;
  *)
    fail "no such case"
    ;;
esac
[ "$(tr -d ' \r\n' < status.txt)" = 0 ] || fail "exit status $(cat status.txt)"
case $case in break_in_conversion | own_window*) ;; *) keys space ;; esac
echo "PASS ($case)"
