#!/usr/bin/env bash
# Scripted runs of the Windows program under wine, on listings and answers made here:
#   scripted_runs.sh same CASE WORK POSIX_PROGRAM WINDOWS_PROGRAM SOURCE_DIR
#     runs both programs on each run of CASE in copies of the same folder and fails unless the
#     two folders end alike: the same page, final screen, standard error and exit status;
#   scripted_runs.sh windows CASE WORK POSIX_PROGRAM WINDOWS_PROGRAM SOURCE_DIR
#     runs the Windows program alone on what only Windows has (drive letters, sharing, the
#     break key as a console control event) and checks the error number on its screen.
# Each run writes answers.txt (the eight answers, CR LF lines) and its listing into the
# folder `setup` first. Needs WINEPREFIX set to a prefix whose wine server is running.
set -euo pipefail
mode=$1
case=$2
work=$3
posix=$4
windows=$5
source=$6
hold_file=$(dirname "$windows")/win/hold_file.exe

# A small drive left mounted by a run that was killed goes first.
umount "$work/small" 2> /dev/null || true
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL ($case): $*" >&2
  failures=$((failures + 1))
}

# The answers file of the eight answers given.
answers() { printf '%s\r\n' "$@" > "$work/setup/answers.txt"; }

# One entry line: name (columns 1-12), size (14-21), date (24-31), description (from 33).
entry() { printf '%-12s %8s  %-8s %s' "$1" "$2" "$3" "$4"; }
# One continuation line: description text from column 33.
more() { printf '%32s%s' '' "$1"; }

# A fresh setup folder for the next run.
new_setup() {
  rm -rf "$work/setup"
  mkdir -p "$work/setup"
}

# The final screen of a Windows run, a text file of CR LF lines: checked, then given the LF line
# ends of the POSIX program's, so that the two compare.
screen_from_windows() {
  local file=$1
  [ -s "$file" ] || return 0
  if [ -n "$(tail -c 1 "$file")" ] || LC_ALL=C grep -q $'[^\r]$\|^$' "$file"; then
    fail "the final screen has lines that do not end in CR LF"
  fi
  sed -i 's/\r$//' "$file"
}

# Runs `program` (posix or windows) in folder `dir` with its answers; keeps its final screen,
# standard error and exit status in the folder.
run_in() {
  local program=$1 dir=$2 status=0
  if [ "$program" = posix ]; then
    (cd "$dir" && LC_ALL=C.UTF-8 "$posix" < answers.txt > screen.txt 2> stderr.txt) || status=$?
  else
    (cd "$dir" && wine "$windows" < answers.txt > screen.txt 2> stderr.txt) || status=$?
    screen_from_windows "$dir/screen.txt"
  fi
  echo "$status" > "$dir/status.txt"
}

# Runs both programs on copies of the setup folder; `name` tells the run in messages.
same_run() {
  local name=$1
  rm -rf "$work/$name"
  mkdir -p "$work/$name"
  cp -a "$work/setup" "$work/$name/posix"
  cp -a "$work/setup" "$work/$name/windows"
  run_in posix "$work/$name/posix"
  run_in windows "$work/$name/windows"
  if ! diff -r "$work/$name/posix" "$work/$name/windows" > "$work/$name.diff"; then
    fail "$name: the Windows program ends otherwise than the POSIX one:"
    head -c 3000 "$work/$name.diff" >&2
  fi
  rm -rf "$work/$name"
}

# The usual answers for a listing `list` and a page `page`.
usual_answers() { answers "$1" "Files" "" "1" "$2" "files/" "Main page" "index.htm"; }

case_examples() {
  new_setup
  cp -r "$source/examples" "$work/setup/examples"
  cp "$source/examples/answers.txt" "$work/setup/answers.txt"
  same_run uploads
  new_setup
  cp -r "$source/examples" "$work/setup/examples"
  cp "$source/examples/board-answers.txt" "$work/setup/answers.txt"
  same_run board
}

case_line_ends() {
  local name ends
  for name in lf cr lf_cr crlf_then_lf no_final_end blank_lines end_mark; do
    new_setup
    case $name in
      lf) ends=(\\n \\n \\n) ;;
      cr) ends=(\\r \\r \\r) ;;
      lf_cr) ends=(\\n\\r \\n\\r \\n\\r) ;;
      crlf_then_lf) ends=(\\r\\n \\n \\r\\n) ;;
      no_final_end) ends=(\\r\\n \\r\\n '') ;;
      blank_lines) ends=(\\r\\n\\r\\n \\r\\n\\r\\n\\r\\n \\r\\n) ;;
      end_mark) ends=(\\r\\n \\r\\n \\r\\n\\x1a) ;;
    esac
    {
      entry ONE.ZIP 100 01-02-24 "First"; printf "${ends[0]}"
      more "and more of it"; printf "${ends[1]}"
      entry TWO.ZIP 200 03-04-24 "Second"; printf "${ends[2]}"
    } > "$work/setup/in.lst"
    usual_answers in.lst out.htm
    same_run "$name"
  done
}

case_edges_512() {
  # A first line whose line end falls just before, across and just after each 512-byte edge.
  local length
  for length in 508 509 510 511 512 513 1021 1022 1023 1024; do
    new_setup
    {
      entry EDGE.ZIP 512 05-06-24 "$(printf '%*s' $((length - 32)) '' | tr ' ' x)"
      printf '\r\n'
      entry NEXT.ZIP 1 07-08-24 "After the edge"
      printf '\r\n'
    } > "$work/setup/in.lst"
    usual_answers in.lst out.htm
    same_run "first_line_$length"
  done
  # Listings of exactly one and two blocks.
  for length in 512 1024; do
    new_setup
    {
      entry FULL.ZIP 9 09-10-24 "$(printf '%*s' $((length - 34)) '' | tr ' ' y)"
      printf '\r\n'
    } > "$work/setup/in.lst"
    usual_answers in.lst out.htm
    same_run "whole_$length"
  done
}

case_code_page_437() {
  new_setup
  local all="" byte
  for byte in $(seq 128 255); do all+=$(printf "\\x$(printf %x "$byte")"); done
  {
    entry $'CAF\x82.ZIP' 10 01-01-24 "Every glyph: $all"; printf '\r\n'
    entry 'MIDI#1.ZIP' 20 02-02-24 $'\xc9\xcd\xbb box \x10 arrow \xfb new'; printf '\r\n'
    more $'\x84\x94\x8e\x99'; printf '\r\n'
  } > "$work/setup/in.lst"
  # Answers in code page 437 bytes, which no UTF-8 decoding takes for characters.
  answers in.lst $'Caf\x82 \xc9\xcd\xbb' "" 1 out.htm $'files\x82/' "Main" "index.htm"
  same_run cp437
}

case_utf8() {
  new_setup
  {
    entry 'NOTES.TXT' 30 03-03-24 'Café, ╔═╗ and ä in UTF-8'; printf '\r\n'
    more 'Köpt på mässan'; printf '\r\n'
    entry 'RÄKNA.ZIP' 40 04-04-24 'Plain text'; printf '\r\n'
  } > "$work/setup/Liste é.lst"
  # UTF-8 answers: the names are those of UTF-8 files on both systems.
  answers 'Liste é.lst' 'Café ╔═╗' '' 1 'Café page.htm' 'files/' 'Zurück' 'index.htm'
  same_run utf8
}

# Writes the UTF-8 text on standard input in `encoding`, after its byte-order mark.
with_mark() {
  case $1 in
    UTF-16LE) printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE ;;
    UTF-16BE) printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE ;;
    UTF-8) printf '\xef\xbb\xbf'; cat ;;
  esac
}

case_marked_answers() {
  # Answers files as Windows' tools write them: UTF-16 with its byte-order mark (PowerShell's
  # `>`, Notepad's "Unicode") and UTF-8 with its mark. Both programs must end as the POSIX one
  # does with the same answers in plain UTF-8, also where the page was there before.
  new_setup
  {
    entry 'NOTES.TXT' 30 03-03-24 'Café, ╔═╗ and ä in UTF-8'; printf '\r\n'
    entry 'RÄKNA.ZIP' 40 04-04-24 'Plain text'; printf '\r\n'
  } > "$work/setup/Liste é.lst"
  answers 'Liste é.lst' 'Café ╔═╗ € 😀' '' 1 'Café page.htm' 'files/' 'Zurück' 'index.htm'
  rm -rf "$work/plain"
  cp -a "$work/setup" "$work/plain"
  run_in posix "$work/plain"
  cp "$work/plain/Café page.htm" "$work/setup/"
  local encoding side
  for encoding in UTF-16LE UTF-16BE UTF-8; do
    rm -rf "$work/$encoding"
    mkdir -p "$work/$encoding"
    for side in posix windows; do
      cp -a "$work/setup" "$work/$encoding/$side"
      with_mark "$encoding" < "$work/setup/answers.txt" > "$work/$encoding/$side/answers.txt"
      run_in "$side" "$work/$encoding/$side"
      cp "$work/plain/answers.txt" "$work/$encoding/$side/answers.txt"
      if ! diff -r "$work/plain" "$work/$encoding/$side" > "$work/$encoding.diff"; then
        fail "$encoding, $side program: not the end of the plain UTF-8 answers:"
        head -c 3000 "$work/$encoding.diff" >&2
      fi
    done
    rm -rf "$work/$encoding"
  done
}

case_escaping() {
  new_setup
  {
    entry 'A&B<C>.ZIP' 50 05-05-24 'Tom & Jerry <b>not bold</b> "quoted" '"'single'"; printf '\r\n'
    more '</table> & &amp; stay text'; printf '\r\n'
  } > "$work/setup/in.lst"
  answers in.lst '<i>Markup</i> & co' 'back "pic".gif' 2 out.htm 'files?x=1&y=2/' '<b>Back</b>' 'index.htm#top'
  same_run escaping
}

case_long_lines() {
  local length
  for length in 200 1000 4000 70000; do
    new_setup
    {
      entry LONG.ZIP 60 06-06-24 "$(printf '%*s' "$length" '' | tr ' ' z)"; printf '\r\n'
      more "$(printf '%*s' "$length" '' | tr ' ' w)"; printf '\r\n'
      entry 'A_VERY_LONG_FILE_NAME.ZIP' 70 07-07-24 'Name past column 12'; printf '\r\n'
    } > "$work/setup/in.lst"
    usual_answers in.lst out.htm
    same_run "long_$length"
  done
}

case_shared_refusals() {
  local name
  for name in missing_listing missing_folder wildcard page_folder_missing empty_listing \
              answers_end_early; do
    new_setup
    entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
    case $name in
      missing_listing) usual_answers none.lst out.htm ;;
      missing_folder) usual_answers nowhere/in.lst out.htm ;;
      wildcard) usual_answers '*.lst' out.htm ;;
      page_folder_missing) usual_answers in.lst nowhere/out.htm ;;
      empty_listing) : > "$work/setup/in.lst"; usual_answers in.lst out.htm ;;
      answers_end_early) printf 'in.lst\r\nTitle\r\n' > "$work/setup/answers.txt" ;;
    esac
    same_run "$name"
  done
}

# The error number on the final screen of the Windows run in `dir`.
expect_error() {
  local dir=$1 number=$2
  if ! grep -q "code \[ $number \]" "$dir/screen.txt"; then
    fail "expected error $number on the screen, got:"
    sed -n 14,17p "$dir/screen.txt" >&2
  fi
  if [ "$(cat "$dir/status.txt")" != 0 ]; then fail "exit status $(cat "$dir/status.txt"), not 0"; fi
}

windows_run() {
  run_in windows "$work/setup"
}

case_missing_drive() {
  # The session keeps drive Q: unassigned.
  new_setup
  usual_answers 'q:\in.lst' out.htm
  windows_run
  expect_error "$work/setup" 68
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  usual_answers in.lst 'Q:out.htm'
  windows_run
  expect_error "$work/setup" 68
}

case_page_is_listing() {
  local page
  for page in FILES.LST files.lst '.\Files.lst' 'sub\..\Files.lst'; do
    new_setup
    mkdir "$work/setup/sub"
    entry KEEP.ZIP 1 01-01-24 "the listing stays as it is" > "$work/setup/Files.lst"
    cp "$work/setup/Files.lst" "$work/original.lst"
    usual_answers Files.lst "$page"
    windows_run
    expect_error "$work/setup" 75
    cmp -s "$work/setup/Files.lst" "$work/original.lst" || fail "$page: the listing was changed"
  done
}

# Looks every 0.01 s, `steps` times at most, until the command given succeeds; fails with
# `message` when it never does:  wait_until STEPS MESSAGE COMMAND [ARGUMENT...]
wait_until() {
  local steps=$1 message=$2 waits=0
  shift 2
  until "$@"; do
    waits=$((waits + 1))
    if [ "$waits" -gt "$steps" ]; then
      fail "$message"
      return 0
    fi
    sleep 0.01
  done
}

# Starts the other program holding `file` of the setup folder; returns once it holds it.
hold() {
  (cd "$work/setup" && exec wine "$hold_file" "$1" release > holder.txt 2>&1) &
  holder=$!
  wait_until 6000 "the other program never held $1" grep -qs held "$work/setup/holder.txt"
}

# Has the other program let its file go, and waits for its end.
let_go() {
  touch "$work/setup/release"
  wait "$holder" || fail "the other program failed"
}

# Waits until the file `path` exists.
wait_for_file() { wait_until 3000 "$1 never came" test -e "$1"; }

# True when the process `pid` has ended.
ended() { ! kill -0 "$1" 2> /dev/null; }

# Waits, `steps` times 0.01 s at most, for the end of the process `pid`; one that outlives them
# fails with `message` and is killed:  expect_end STEPS PID MESSAGE
expect_end() {
  wait_until "$1" "$3" ended "$2"
  kill -KILL "$2" 2> /dev/null || true
}

# The Windows run in the setup folder ended without an error window, and its page `page` is
# the page the POSIX program writes of the same listing.
expect_page() {
  local page=$1
  if grep -q 'code \[' "$work/setup/screen.txt"; then
    fail "an error window instead of $page:"
    sed -n 14,17p "$work/setup/screen.txt" >&2
  fi
  rm -rf "$work/posix"
  mkdir -p "$work/posix"
  cp "$work/setup/in.lst" "$work/posix/"
  printf '%s\r\n' in.lst Files "" 1 out.htm files/ "Main page" index.htm > "$work/posix/answers.txt"
  run_in posix "$work/posix"
  cmp -s "$work/setup/$page" "$work/posix/out.htm" ||
    fail "$page is not the page that the POSIX program writes"
}

case_page_held() {
  # Held for longer than the program tries again (2 s): refused, and left as it was.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  printf 'the first page' > "$work/setup/held.htm"
  usual_answers in.lst held.htm
  hold held.htm
  windows_run
  let_go
  expect_error "$work/setup" 70
  [ "$(cat "$work/setup/held.htm")" = "the first page" ] || fail "the held page was changed"
}

case_page_held_briefly() {
  # Held for 0.8 s from the start of the run, as a scanner holds a file it has just seen: the
  # page is tried again until it is free, then written.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  printf 'the first page' > "$work/setup/out.htm"
  usual_answers in.lst out.htm
  hold out.htm
  run_in windows "$work/setup" &
  local run=$!
  sleep 0.8
  let_go
  wait "$run"
  expect_page out.htm
}

case_listing_held_briefly() {
  # The listing held until 0.8 s after the page is begun (the listing is opened right after the
  # page): it is tried again until it is free, then read.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  usual_answers in.lst out.htm
  hold in.lst
  run_in windows "$work/setup" &
  local run=$!
  wait_for_file "$work/setup/out.htm"
  sleep 0.8
  let_go
  wait "$run"
  expect_page out.htm
}

case_listing_held() {
  new_setup
  entry KEEP.ZIP 1 01-01-24 "the listing stays as it is" > "$work/setup/in.lst"
  cp "$work/setup/in.lst" "$work/original.lst"
  usual_answers in.lst out.htm
  hold in.lst
  windows_run
  let_go
  expect_error "$work/setup" 70
  cmp -s "$work/setup/in.lst" "$work/original.lst" || fail "the held listing was changed"
}

case_verbatim_names() {
  # Both names absolute after \\?\, on the drive that wine gives the root of the Unix tree.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  local folder
  folder=$(winepath -w "$work/setup")
  usual_answers "\\\\?\\$folder\\in.lst" "\\\\?\\$folder\\Verbatim page.htm"
  windows_run
  expect_page "Verbatim page.htm"
}

case_missing_device() {
  # The prefix has no ninth port and no ninth printer port: 68, as for a missing drive.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  usual_answers in.lst COM9
  windows_run
  expect_error "$work/setup" 68
  new_setup
  usual_answers LPT9 out.htm
  windows_run
  expect_error "$work/setup" 68
}

case_page_is_output() {
  # Standard output redirected by cmd to the file named as the page: cmd holds that file open
  # for writing, so the page is refused as held by another program and the screen is kept.
  new_setup
  entry OK.ZIP 1 01-01-24 "ok" > "$work/setup/in.lst"
  usual_answers in.lst screen.txt
  cp "$windows" "$work/setup/dirweave.exe"
  local status=0
  (cd "$work/setup" && wine cmd /c "dirweave.exe < answers.txt > screen.txt") || status=$?
  echo "$status" > "$work/setup/status.txt"
  expect_error "$work/setup" 70
  grep -q 'Filename to convert' "$work/setup/screen.txt" || fail "the final screen is not whole"
}

case_disk_full() {
  drive_link="$WINEPREFIX/dosdevices/r:"
  small="$work/small"
  mkdir -p "$small"
  if ! mount -t tmpfs -o size=64k dirweave-full "$small" 2> "$work/mount.txt"; then
    echo "a small tmpfs cannot be mounted here (root with mount allowed is needed):" \
         "$(cat "$work/mount.txt")"
    exit 77
  fi
  trap 'rm -f "$drive_link"; umount "$small"' EXIT
  ln -sfn "$small" "$drive_link"
  new_setup
  local line
  line=$(entry BIG.ZIP 123 01-01-24 "a row that fills the page")
  for _ in $(seq 1 2000); do printf '%s\r\n' "$line"; done > "$work/setup/in.lst"
  usual_answers in.lst 'r:\page.htm'
  windows_run
  expect_error "$work/setup" 61
  [ -s "$small/page.htm" ] || fail "the page keeps nothing of what fitted"
}

case_break_key() {
  # Ctrl+C (SIGINT, which wine delivers as a console control event) during the conversion of an
  # endless listing, which only the break key ends.
  new_setup
  local status pid
  ln -s /dev/zero "$work/setup/in.lst"
  usual_answers in.lst out.htm
  (cd "$work/setup" && exec wine "$windows" < answers.txt > screen.txt 2> stderr.txt) &
  pid=$!
  # The page is created once the form is done, before the listing is read.
  wait_for_file "$work/setup/out.htm"
  kill -INT "$pid"
  # Only the break key ends the run: one that goes on is ended here, and fails.
  expect_end 3000 "$pid" "the break key did not end the run"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit status $status after the break key, not 0"
  grep -q '\*Break\*' "$work/setup/screen.txt" || fail "no *Break* on the final screen"
  # The page holds what was written before the break: the start of the page of an empty listing,
  # without its foot.
  mkdir -p "$work/posix"
  : > "$work/posix/in.lst"
  cp "$work/setup/answers.txt" "$work/posix/"
  run_in posix "$work/posix"
  local written whole
  written=$(stat -c %s "$work/setup/out.htm")
  whole=$(stat -c %s "$work/posix/out.htm")
  if [ "$written" -eq 0 ] || [ "$written" -ge "$whole" ]; then
    fail "the conversion was not broken after the head ($written of $whole bytes)"
  fi
  cmp -s -n "$written" "$work/setup/out.htm" "$work/posix/out.htm" ||
    fail "the broken page is not the start of the whole page"
  rm -rf "$work/posix" "$work/setup"
}

# The state letter of the thread `pid` of process `pid` (R running, S waiting ...).
thread_state() { awk '{ print $3 }' "/proc/$1/task/$1/stat" 2> /dev/null; }

# True when the process `pid` has the device `path` open and its main thread waits.
waits_on_device() {
  ls -l "/proc/$1/fd" 2> /dev/null | grep -q " $2\$" && [ "$(thread_state "$1")" = S ]
}

case_break_silent_device() {
  # The listing is a serial line on which nothing ever comes: a pseudo-terminal that wine maps
  # as COM1. Ctrl+C ends the run although no cancel ends a read of it.
  new_setup
  local pid pty status
  # Global, for the trap that puts the prefix's COM1 back.
  link="$WINEPREFIX/dosdevices/com1"
  old_link=$(readlink "$link" || true)
  python3 -c '
import os, pty, signal, sys
master, slave = pty.openpty()
os.symlink(os.ttyname(slave), sys.argv[1])
print(os.ttyname(slave), flush=True)
signal.pause()' "$link.new" > "$work/pty.txt" &
  holder=$!
  trap 'kill "$holder" 2> /dev/null; rm -f "$link.new"; if [ -n "$old_link" ]; then ln -sfn "$old_link" "$link"; else rm -f "$link"; fi' EXIT
  until [ -s "$work/pty.txt" ]; do sleep 0.05; done
  pty=$(cat "$work/pty.txt")
  mv -T "$link.new" "$link"
  usual_answers COM1 out.htm
  (cd "$work/setup" && exec wine "$windows" < answers.txt > screen.txt 2> stderr.txt) &
  pid=$!
  # The break comes once the program waits for the line: the device open, its thread waiting.
  wait_until 3000 "the program never waited for the line" waits_on_device "$pid" "$pty"
  kill -INT "$pid"
  # It must end within three seconds of the break key.
  expect_end 300 "$pid" "still running three seconds after Ctrl+C"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit status $status after the break key, not 0"
  grep -q '\*Break\*' "$work/setup/screen.txt" || fail "no *Break* on the final screen"
  # The page holds what was written before the listing was read: the nine head lines, the
  # same as the POSIX program's page when the listing is missing.
  mkdir -p "$work/posix"
  (cd "$work/posix" && printf '%s\r\n' missing.lst Files "" 1 out.htm files/ "Main page" index.htm |
    LC_ALL=C.UTF-8 "$posix" > /dev/null)
  cmp -s "$work/setup/out.htm" "$work/posix/out.htm" ||
    fail "the page is not its head as far as written ($(stat -c %s "$work/setup/out.htm") bytes)"
}

if ! declare -F "case_$case" > /dev/null; then
  echo "no such case: $case" >&2
  exit 2
fi
"case_$case"
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s) in $mode case $case" >&2
  exit 1
fi
echo "$mode case $case: passed"
