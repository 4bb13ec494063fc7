#!/usr/bin/env bash
# Checks tests/install-needs.sh against a package list of its own: as a user other than root
# it installs nothing, names each missing package with the tests that need it and ends
# successfully; the ci- groups count only when asked for; an unknown group is refused.
set -euo pipefail

script=$1
work=$(mktemp -d -t install-needs-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/install-needs.sh"
cat >"$work/needs.list" <<'LIST'
# name | what needs them | packages
browser | the browser tests | dpkg dirweave-absent-browser-package
ci-extra | the extra check | dirweave-absent-ci-package
LIST
chmod -R a+rX "$work"

# As root the script would install; the checks run it as an ordinary user.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || exit 77
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
run() { "${as_user[@]}" bash "$work/install-needs.sh" "$@"; }

fail() {
  echo "install-needs check failed: $1" >&2
  exit 1
}

output=$(run) || fail "it failed without root"
grep -q 'the browser tests: dirweave-absent-browser-package$' <<<"$output" ||
  fail "the missing package and its tests are not named: $output"
grep -q 'nothing is installed' <<<"$output" || fail "it does not say that nothing is installed"
! grep -q 'dirweave-absent-ci-package' <<<"$output" || fail "a ci- group counted by default"
! grep -q 'browser tests: dpkg' <<<"$output" || fail "an installed package was named as missing"

output=$(run --all) || fail "--all failed without root"
grep -q 'the extra check: dirweave-absent-ci-package$' <<<"$output" ||
  fail "--all left out a ci- group: $output"

output=$(run ci-extra) || fail "naming a group failed"
! grep -q 'browser' <<<"$output" || fail "a group that was not named counted: $output"

status=0
run no-such-group >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown group gave status $status instead of 2"
