#!/usr/bin/env bash
# Packs the Windows test zip and runs it as a person on Windows does:
#   check_test_zip.sh WINDOWS_BUILD CMAKE CTEST
# The zip holds run-tests.cmd in CR LF lines, dirweave.exe, every test program the Windows
# build makes and what they find beside themselves; unpacked in a fresh temporary folder, away
# from the build, `wine cmd /c run-tests.cmd` runs them all and ends with status 0. Needs
# WINEPREFIX set to a prefix whose wine server is running.
set -euo pipefail
build=$1
cmake=$2
ctest=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --build "$build" --target windows_test_zip > "$scratch/pack.txt" ||
  fail "the test zip was not packed: $(cat "$scratch/pack.txt")"
zip=$(ls "$build"/dirweave-*-win64-tests.zip)
mkdir "$scratch/unpacked"
cd "$scratch/unpacked"
"$cmake" -E tar xf "$zip"

for needed in run-tests.cmd dirweave.exe console_holder.exe console_api_page.htm; do
  [ -f "$needed" ] || fail "the zip lacks $needed"
done
# The unit-test programs the Windows build's ctest knows, and the two console test programs.
built=$( ("$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'
  echo console_layer_tests
  echo console_api_tests) | sed 's/$/.exe/' | sort)
packed=$(ls -- *_tests.exe | sort)
[ "$built" = "$packed" ] || fail "the zip holds the test programs
$packed
but the build makes
$built"
lines=$(wc -l < run-tests.cmd)
[ "$lines" -gt 0 ] && [ "$(grep -c $'\r$' run-tests.cmd)" = "$lines" ] ||
  fail "run-tests.cmd has lines that do not end in CR LF"

status=0
wine cmd /c run-tests.cmd > run.txt 2>&1 < /dev/null || status=$?
tr -d '\r' < run.txt
[ "$status" = 0 ] || fail "run-tests.cmd ended with status $status"
grep -q "^$(echo "$packed" | wc -l) test programs passed, 0 failed" <(tr -d '\r' < run.txt) ||
  fail "run-tests.cmd did not report every program passed"
# The runner itself, in a folder of run-tests.cmd, one test program that passes, one that ends
# with status 2 (hold_file without its arguments) and no other: one passed, every other failed.
mkdir "$scratch/runner"
cd "$scratch/runner"
cp ../unpacked/run-tests.cmd ../unpacked/testing_tests.exe .
cp "$build/win/hold_file.exe" chars_tests.exe
status=0
wine cmd /c run-tests.cmd > run.txt 2>&1 < /dev/null || status=$?
[ "$status" = 1 ] || fail "run-tests.cmd ended with status $status where programs failed"
others=$(($(echo "$packed" | wc -l) - 1))
tr -d '\r' < run.txt | grep -q "^1 test programs passed, $others failed" ||
  fail "run-tests.cmd did not count the failures: $(tr -d '\r' < run.txt)"
tr -d '\r' < run.txt | grep -q "^FAILED: chars_tests ended with status 2" ||
  fail "run-tests.cmd did not name the failed program: $(tr -d '\r' < run.txt)"

echo "the test zip holds $(echo "$packed" | wc -l) test programs and they all pass from it"
