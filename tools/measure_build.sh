#!/usr/bin/env bash
# measure_build.sh [--source DIR] [--jobs N] [--no-tests] BUILD_DIR
# A clean configure, build and test run of the source tree (this checkout unless --source
# says otherwise) in BUILD_DIR (deleted first), without ccache, and what each step cost:
# CPU time (user + sys of the whole process tree, from /usr/bin/time -v), the peak memory
# of the process tree (sampled every 0.5 s from /proc: resident sets summed, and
# proportional sets summed, which count a page that processes share once), wall time, the
# load before the step and the size of the build folder. Jobs: -j$(nproc) when the
# one-minute load is under 4, otherwise -j4 (so figures taken on a shared machine can be
# compared with each other); --jobs overrides. Extra configure arguments may be given in
# TORVA_MEASURE_CMAKE_ARGS.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=""
run_tests=1
while [ $# -gt 0 ]; do
  case "$1" in
    --source) source_dir=$(cd "$2" && pwd); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-tests) run_tests=0; shift ;;
    -*) echo "measure_build.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--source DIR] [--jobs N] [--no-tests] BUILD_DIR" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "measure_build.sh: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

build_dir=$(realpath -m "$1")
case "$build_dir" in
  / | "$source_dir" | "$HOME") echo "measure_build.sh: refusing to delete $build_dir" >&2; exit 2 ;;
esac

load1() { cut -d' ' -f1 /proc/loadavg; }
if [ -z "$jobs" ]; then
  if awk -v l="$(load1)" 'BEGIN { exit !(l < 4) }'; then jobs=$(nproc); else jobs=4; fi
fi

export CCACHE_DISABLE=1
page_kb=$(( $(getconf PAGESIZE) / 1024 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peaks of the memory of <pid> and its descendants until it ends, in kB: the summed
# resident sets (shared pages count once per process) in <out>, the summed proportional
# sets (shared pages split among their users) in <out>.pss, and the largest processes
# at the resident peak in <out>.top.
sample_tree() {
  local root=$1 out=$2 peak=0 peak_pss=0 kb pss sample
  while kill -0 "$root" 2>/dev/null; do
    # Processes end while they are read: cat's complaint is no failure here.
    sample=$( (cat /proc/[0-9]*/stat 2>/dev/null || true) | awk -v root="$root" -v pg="$page_kb" '
      { pid = $1; s = $0; name = s; sub(/^[^(]*\(/, "", name); sub(/\) .*/, "", name)
        sub(/.*\) /, "", s); split(s, f, " "); parent[pid] = f[2]; rss[pid] = f[22]; comm[pid] = name }
      END {
        tree[root] = 1; grown = 1
        while (grown) {
          grown = 0
          for (p in parent) if (!(p in tree) && (parent[p] in tree)) { tree[p] = 1; grown = 1 }
        }
        total = 0; for (p in tree) total += rss[p]
        print total * pg
        for (p in tree) if (rss[p] > 0) print p, rss[p] * pg, comm[p]
      }')
    kb=$(head -n1 <<<"$sample")
    pss=$(tail -n +2 <<<"$sample" | while read -r p _ _; do
      awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || true
    done | awk '{ s += $1 } END { print s + 0 }')
    if [ "${kb:-0}" -gt "$peak" ]; then
      peak=$kb
      echo "$peak" >"$out"
      tail -n +2 <<<"$sample" | sort -k2 -nr | head -n 6 >"$out.top"
    fi
    [ "${pss:-0}" -gt "$peak_pss" ] && peak_pss=$pss && echo "$peak_pss" >"$out.pss"
    sleep 0.5
  done
}

# measure <name> <command...>: runs the command under time and the sampler; keeps its status.
declare -A cpu wall peak pss load status
measure() {
  local name=$1; shift
  load[$name]=$(load1)
  local start end rc=0
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  sample_tree "$pid" "$work/$name.peak" &
  local sampler=$!
  wait "$pid" || rc=$?
  wait "$sampler" || true
  end=$(date +%s.%N)
  status[$name]=$rc
  wall[$name]=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')
  cpu[$name]=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.0f", u + s }' "$work/$name.time")
  peak[$name]=$(awk '{ printf "%.2f", $1 / 1048576 }' "$work/$name.peak" 2>/dev/null || echo 0)
  pss[$name]=$(awk '{ printf "%.2f", $1 / 1048576 }' "$work/$name.peak.pss" 2>/dev/null || echo 0)
  cp "$work/$name.peak.top" "$build_dir.$name.peak" 2>/dev/null || true
  cp "$work/$name.log" "$build_dir.$name.log" 2>/dev/null || true
}

rm -rf "$build_dir"
echo "source $source_dir, build $build_dir, -j$jobs, load $(load1), $(nproc) cores" >&2
# shellcheck disable=SC2086
measure configure cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug ${TORVA_MEASURE_CMAKE_ARGS:-}
[ "${status[configure]}" -eq 0 ] || { cat "$build_dir.configure.log" >&2; exit 1; }
measure build cmake --build "$build_dir" -j"$jobs"
size_gb=$(du -sb "$build_dir" | awk '{ printf "%.2f", $1 / 1073741824 }')
steps=(configure build)
if [ "$run_tests" -eq 1 ] && [ "${status[build]}" -eq 0 ]; then
  measure tests ctest --test-dir "$build_dir" -j"$jobs" --timeout 600 --output-on-failure
  steps+=(tests)
fi

printf '%-10s %8s %8s %8s %8s %6s %4s\n' step cpu_s wall_s rss_gb pss_gb load rc
for s in "${steps[@]}"; do
  printf '%-10s %8s %8s %8s %8s %6s %4s\n' "$s" "${cpu[$s]}" "${wall[$s]}" "${peak[$s]}" "${pss[$s]}" "${load[$s]}" "${status[$s]}"
done
echo "build folder: ${size_gb} GB; -j$jobs; logs beside it as $build_dir.<step>.log, the largest processes at each peak as $build_dir.<step>.peak"
if [ "$run_tests" -eq 1 ] && [ -f "$build_dir.tests.log" ]; then
  grep -E 'tests passed|tests failed' "$build_dir.tests.log" || true
fi
exit "${status[build]}"
