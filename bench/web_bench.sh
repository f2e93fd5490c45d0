#!/usr/bin/env bash
# The browser build against the native one, in one run: the same logic frames (the soak's random
# player on every shipped level, the same seed) timed on node's WebAssembly engine (V8, as in
# chromium) and natively, less node's own start; and the page's download, gzip-compressed.
#   bench/web_bench.sh [SECONDS]   (after ./run build and ./run web)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
wall() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
export GROUNDWORKS_ASSETS=$PWD/assets
# Both runs keep their scratch data folders in memory: on ext4 a file renamed over another is
# written out at once, and node's file system cannot swap names as the native store does, so on
# disk the wasm run would time the disk.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
node_run=(node --no-experimental-fetch build/web/groundworks_node.js)
native=$(wall build/release/groundworks soak --seconds "$seconds" --seed 1)
wasm=$(wall "${node_run[@]}" soak --seconds "$seconds" --seed 1)
start=$(wall "${node_run[@]}" --help)
echo "logic frames, ${seconds} s of game time per level: native ${native} s, wasm ${wasm} s" \
  "(node's start ${start} s): wasm/native $(awk "BEGIN { printf \"%.2f\", ($wasm - $start) / $native }")x"
total=0
for f in index.wasm index.data index.js index.html; do
  size=$(gzip -9c "build/web/$f" | wc -c)
  total=$((total + size))
  echo "download: $f $(stat -c %s "build/web/$f") bytes, ${size} compressed"
done
echo "download in all, compressed: $((total / 1024)) KiB"
