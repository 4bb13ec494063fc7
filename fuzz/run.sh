#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#
#   bash fuzz/run.sh [seconds per target [build folder]]
#
# Seconds default to 20. Without a build folder a temporary one is used and removed at the
# end. Each target starts from its seeds in fuzz/corpus/<target>/; the inputs it finds on the
# way go to a scratch folder, so the seeds stay as they are. A crash, a failed check or a
# sanitizer report ends the script with a non-zero status; the input that caused it is kept
# in the build folder (crash-*, leak-*, timeout-* ...) and its path is printed.
set -euo pipefail

seconds=${1:-20}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds per target [build folder]]" >&2
  exit 2
fi

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
if [ $# -ge 2 ]; then
  build_dir=$2
  mkdir -p "$build_dir"
  build_dir=$(cd "$build_dir" && pwd)
  keep_build=1
else
  build_dir=$(mktemp -d "${TMPDIR:-/tmp}/dirweave-fuzz.XXXXXX")
  keep_build=0
fi

clang_cxx=${CLANG_CXX:-}
if [ -z "$clang_cxx" ]; then
  for candidate in clang++ clang++-14 clang++-15 clang++-16; do
    if command -v "$candidate" >/dev/null 2>&1; then
      clang_cxx=$candidate
      break
    fi
  done
fi
if [ -z "$clang_cxx" ]; then
  echo "fuzz: clang++ not found (install clang and libclang-rt-14-dev)" >&2
  exit 1
fi

targets=()
for corpus in "$fuzz_dir"/corpus/*/; do
  target=$(basename "$corpus")
  targets+=("$target")
done

echo "== fuzz: building into $build_dir"
cmake -S "$fuzz_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER="$clang_cxx" >"$build_dir/configure.log" 2>&1 ||
  { cat "$build_dir/configure.log" >&2; exit 1; }
for target in "${targets[@]}"; do
  cmake --build "$build_dir" --target "${target}_fuzzer" -j"$(nproc)" >"$build_dir/build-$target.log" 2>&1 ||
    { tail -n 60 "$build_dir/build-$target.log" >&2; exit 1; }
done

failed=0
for target in "${targets[@]}"; do
  binary="$build_dir/${target}_fuzzer"
  scratch="$build_dir/found-$target"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  log="$build_dir/run-$target.log"
  echo "== fuzz: $target for ${seconds}s"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build_dir/$target-" "$scratch" "$fuzz_dir/corpus/$target" >"$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$log" | sed 's/^/   /' || true
  else
    failed=1
    echo "!! fuzz: $target failed; the end of its log ($log):" >&2
    tail -n 60 "$log" >&2
    sed -n 's/^.*Test unit written to \(.*\)$/!! input kept: \1/p' "$log" >&2
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "!! fuzz: failures found; build folder kept: $build_dir" >&2
  exit 1
fi
if [ "$keep_build" -eq 0 ]; then
  rm -rf "$build_dir"
fi
echo "== fuzz: every target ran clean"
