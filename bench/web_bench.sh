#!/usr/bin/env bash
# The browser build against the native one, in one run: the same logic frames (the soak's random
# player on every shipped level, the same seed) timed on node's WebAssembly engine (V8, as in
# chromium) and natively; and the page's download, gzip-compressed. Each figure is the median of
# RUNS runs (default 3), as the machine may be shared.
#   bench/web_bench.sh [SECONDS] [RUNS]   (after ./run build and ./run web)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
runs=${2:-3}
export GROUNDWORKS_ASSETS=$PWD/assets
# Both runs keep their scratch data folders in memory: on ext4 a file renamed over another is
# written out at once, and node's file system cannot swap names as the native store does, so on
# disk the wasm run would time the disk.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
native_run=(build/release/groundworks)
node_run=(node --no-experimental-fetch build/web/groundworks_node.js)
# Median wall time of a command, in seconds.
median() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=("$(((end - start) / 1000000))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1000 }'
}
ratio() { awk "BEGIN { printf \"%.2f\", ($1) / ($2) }"; }
native=$(median "${native_run[@]}" soak --seconds "$seconds" --seed 1)
wasm=$(median "${node_run[@]}" soak --seconds "$seconds" --seed 1)
start=$(median "${node_run[@]}" --help)
# One frame per level: the start, the listing of the levels, and each level's first load and
# teardown, which the difference leaves out.
native_one=$(median "${native_run[@]}" soak --seconds 0.02 --seed 1)
wasm_one=$(median "${node_run[@]}" soak --seconds 0.02 --seed 1)
echo "whole soak, ${seconds} s of game time per level: native ${native} s, wasm ${wasm} s" \
  "(node's start ${start} s): wasm/native $(ratio "$wasm - $start" "$native")x"
echo "logic frames (less a soak of one frame per level: native ${native_one} s, wasm ${wasm_one} s):" \
  "wasm/native $(ratio "$wasm - $wasm_one" "$native - $native_one")x"
total=0
for f in index.wasm index.data index.js index.html; do
  size=$(gzip -9c "build/web/$f" | wc -c)
  total=$((total + size))
  echo "download: $f $(stat -c %s "build/web/$f") bytes, ${size} compressed"
done
echo "download in all, compressed: $((total / 1024)) KiB"
