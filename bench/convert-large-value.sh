#!/usr/bin/env bash
# Converts rows of one large value each from a generated SQLite table into a new Access table
# through the real command line, and prints the program's peak resident memory beside the size
# of one value. The road from reader to writer should hold a value a small number of times, not
# once per copy made on the way nor once per row read ahead. Checks that the values arrived whole.
# Usage: bench/convert-large-value.sh [megabytes] [blob|text] [rows] [build dir] [work folder]
#   blob: BLOBs into an OLE Object column; text: ASCII text into a Memo column.
set -euo pipefail

megabytes=${1:-60}
kind=${2:-blob}
rows=${3:-1}
build=$(cd "${4:-$(dirname "$0")/../build-perf}" && pwd)
work=${5:-$(mktemp -d)}
mkdir -p "$work"
quillmoor="$build/src/quillmoor"
accessdb="$build/accessdb/accessdb"
source_db="$work/source.db"
target="$work/target.mdb"
bytes=$((megabytes * 1024 * 1024))

case "$kind" in
blob) value="randomblob($bytes)" dest_type="LONGBINARY" ;;
text) value="replace(hex(zeroblob($((bytes / 2)))), '0', 'a')" dest_type="LONGCHAR" ;;
*) echo "kind is blob or text" >&2; exit 2 ;;
esac

rm -f "$source_db" "$target" "$work"/*.log
sqlite3 "$source_db" "create table t (id integer primary key, v);
with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows) insert into t select i, $value from n;"
"$accessdb" create "$target" --format mdb >/dev/null

# The program keeps settings and logs under HOME; a private one keeps runs apart.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

printf '%s\r\n' "[Load]" "ConvertType=TableToTable" "SourceType=Table" "DestType=Table" \
    "SourceTable=t" "DestTable=t" "LoadType=0" "Columns=1|2" "DestFields=id;INTEGER;;|v;$dest_type;;" \
    "[SourceDB]" "DBType=Sqlite" "Database=$source_db" \
    "[TargetDB]" "DBType=Access" "Database=$target" >"$work/convert.uld"
cat >"$work/dest.sql" <<SQL
create table t (id integer, v $dest_type);
SQL
"$quillmoor" logfile="$work/dest.log" dest_sql="$work/dest.sql" sqlite_database="$source_db" \
    access_database="$target"
grep -q "end execute sql." "$work/dest.log" || { cat "$work/dest.log"; exit 1; }

/usr/bin/time -v -o "$work/convert.time" "$quillmoor" logfile="$work/convert.log" session="$work/convert.uld"

rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f\n", $2 / 1024 }' "$work/convert.time")
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/convert.time")
# The values as SQLite holds them (in hex) beside the export of the written file.
source_sum=$(sqlite3 "$source_db" "select hex(v) from t order by id" | tr -d '\n' | md5sum | cut -d' ' -f1)
target_sum=$("$accessdb" export "$target" t --format json | KIND="$kind" python3 -c '
import json, os, sys
rows = sorted(json.load(sys.stdin), key=lambda r: r["id"])
# Binary values come as hex already; text comes as text.
as_hex = (lambda v: v) if os.environ["KIND"] == "blob" else (lambda v: v.encode().hex().upper())
sys.stdout.write("".join(as_hex(r["v"]) for r in rows))' | md5sum | cut -d' ' -f1)
printf 'rows: %s of %s MB %s, stored exactly: %s\n' "$rows" "$megabytes" "$kind" "$([[ "$source_sum" == "$target_sum" ]] && echo yes || echo NO)"
printf 'quillmoor: %s MB peak RSS, %s s wall\n' "$rss" "$wall"
awk -v r="$rss" -v m="$megabytes" 'BEGIN { printf "peak / value: %.1f\n", r / m }'
grep -E "Total Convert Records|rror" "$work/convert.log" | tail -n 3 || true
[[ "$source_sum" == "$target_sum" ]]
