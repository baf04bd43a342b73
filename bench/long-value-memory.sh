#!/usr/bin/env bash
# Writes a 60 MB (or [megabytes]) OLE Object value into a new database and reads it back, each in
# a process of its own under /usr/bin/time -v, and prints both peaks ("Maximum resident set size")
# beside the value's size. The checksums printed by both runs must agree.
# QM_BENCH_WRITE_OPTIONS="--autonumber" lets the writer number the row.
# Usage: bench/long-value-memory.sh [megabytes] [build dir] [work folder]
set -euo pipefail

megabytes=${1:-60}
build=$(cd "${2:-$(dirname "$0")/../build-perf}" && pwd)
work=${3:-$(mktemp -d)}
mkdir -p "$work"
bench="$build/bench/bench_accessdb_long_value"
target="$work/long-value.mdb"
rm -f "$target" "$target-journal"

for mode in write read; do
    options=()
    [ "$mode" = write ] && read -r -a options <<<"${QM_BENCH_WRITE_OPTIONS:-}"
    /usr/bin/time -v "$bench" "$mode" "$target" --mb "$megabytes" "${options[@]}" 2>"$work/$mode.time" | tee "$work/$mode.out"
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/$mode.time")
    echo "$mode: peak RSS $((peak / 1024)) MB for a value of $megabytes MB"
done
[ "$(grep checksum "$work/write.out")" = "$(grep checksum "$work/read.out")" ] || { echo "read back differs" >&2; exit 1; }
echo "file: $(stat -c %s "$target") bytes"
