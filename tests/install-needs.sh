#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need and this machine lacks.
#
#   tests/install-needs.sh [--all | group ...]
#
# Without arguments every group of tests/needs.list but the ci- ones is looked at; --all takes
# every group. Run as root, the missing packages are installed with apt-get. Run as another
# user, nothing is installed: the missing packages are named, the tests that need them are
# reported as skipped by ctest, and the script ends successfully.
set -euo pipefail

list="$(dirname "$0")/needs.list"
wanted=("$@")

# Prints "name|what|packages" for every group asked for.
groups() {
  grep -v '^[[:space:]]*\(#\|$\)' "$list" | while IFS='|' read -r name what packages; do
    name=$(echo "$name" | xargs)
    if [ "${#wanted[@]}" -eq 0 ]; then
      [[ "$name" == ci-* ]] && continue
    elif [ "${wanted[0]}" != --all ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
      continue
    fi
    echo "$name|$(echo "$what" | xargs)|$(echo "$packages" | xargs)"
  done
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-needs: not a Debian system; the packages each test group needs are in $list"
  exit 0
fi

for name in "${wanted[@]}"; do
  [ "$name" = --all ] || grep -q "^$name |" "$list" || {
    echo "install-needs: no group '$name' in $list" >&2
    exit 2
  }
done

missing=()
notes=()
while IFS='|' read -r name what packages; do
  lacking=()
  for package in $packages; do
    installed "$package" || lacking+=("$package")
  done
  if [ "${#lacking[@]}" -gt 0 ]; then
    missing+=("${lacking[@]}")
    notes+=("  $what: ${lacking[*]}")
  fi
done < <(groups)

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-needs: every package the tests need is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "install-needs: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  # With the recommended packages: the browser needs the fonts they bring.
  apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
  exit 0
fi

echo "install-needs: not root, so nothing is installed; these packages are missing:"
printf '%s\n' "${notes[@]}"
echo "install-needs: ctest reports the tests that need them as skipped (the tests are off"
echo "  without libgtest-dev). As root: apt-get install ${missing[*]}"
