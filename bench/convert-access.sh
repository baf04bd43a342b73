#!/usr/bin/env bash
# Converts a generated 6-column SQLite table into a new Access table through the real command
# line, and times `sqlite3 DB "select * from t" > /dev/null` on the same table beside it.
# Prints wall and CPU seconds and peak RSS of both, and their ratio; checks the row count after.
# Usage: bench/convert-access.sh [rows] [build dir] [work folder]
#   QM_BENCH_WRAP="valgrind --tool=callgrind" (or "perf record -g -o FILE") runs the conversion
#   under a profiler instead of /usr/bin/time.
set -euo pipefail

rows=${1:-1000000}
build=$(cd "${2:-$(dirname "$0")/../build-perf}" && pwd)
work=${3:-$(mktemp -d)}
mkdir -p "$work"
quillmoor="$build/src/quillmoor"
accessdb="$build/accessdb/accessdb"
source_db="$work/source.db"
target="$work/target.mdb"

rm -f "$source_db" "$target" "$work"/*.log
sqlite3 "$source_db" <<SQL
create table t (id integer primary key, name text, price real, born text, qty integer, note text);
with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows)
insert into t select i, 'name ' || i, i * 0.25,
  date('2000-01-01', '+' || (i % 9000) || ' days') || ' 03:04:05', i % 1000,
  'a note of moderate length ' || i from n;
SQL
"$accessdb" create "$target" --format mdb >/dev/null

# The program keeps settings and logs under HOME; a private one keeps runs apart.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

cat >"$work/dest.sql" <<SQL
create table t (id integer, name varchar(50), price double, born datetime, qty integer, note varchar(255));
SQL
"$quillmoor" logfile="$work/dest.log" dest_sql="$work/dest.sql" sqlite_database="$source_db" \
    access_database="$target"
grep -q "end execute sql." "$work/dest.log" || { cat "$work/dest.log"; exit 1; }

printf '%s\r\n' "[Load]" "ConvertType=TableToTable" "SourceType=Table" "DestType=Table" \
    "SourceTable=t" "DestTable=t" "LoadType=0" "Columns=1|2|3|4|5|6" \
    "DestFields=id;INTEGER;;|name;VARCHAR;;|price;DOUBLE;;|born;DATETIME;yyyy-mm-dd hh:nn:ss;|qty;INTEGER;;|note;VARCHAR;;" \
    "[SourceDB]" "DBType=Sqlite" "Database=$source_db" \
    "[TargetDB]" "DBType=Access" "Database=$target" >"$work/convert.uld"

# Figures out of a `/usr/bin/time -v` report: wall seconds, CPU seconds, peak RSS in MB.
figures() {
    awk -F': ' '
        /Elapsed \(wall clock\)/ { n = split($2, p, ":"); wall = 0; for (i = 1; i <= n; i++) wall = wall * 60 + p[i] }
        /User time/ { cpu += $2 } /System time/ { cpu += $2 }
        /Maximum resident set size/ { rss = $2 / 1024 }
        END { printf "%.2f %.2f %.0f\n", wall, cpu, rss }' "$1"
}

if [[ -n "${QM_BENCH_WRAP:-}" ]]; then
    # shellcheck disable=SC2086
    $QM_BENCH_WRAP "$quillmoor" logfile="$work/convert.log" session="$work/convert.uld"
    exit 0
fi
/usr/bin/time -v -o "$work/convert.time" "$quillmoor" logfile="$work/convert.log" session="$work/convert.uld"
/usr/bin/time -v -o "$work/sqlite.time" sqlite3 "$source_db" "select * from t" >/dev/null

read -r cwall ccpu crss < <(figures "$work/convert.time")
read -r swall scpu srss < <(figures "$work/sqlite.time")
count=$("$accessdb" sql "$target" "select count(*) from t" | tail -n 1 | tr -dc '0-9')
printf 'rows: %s, in the Access table: %s\n' "$rows" "$count"
printf 'quillmoor: %6.2f s wall %6.2f s CPU %5s MB peak RSS\n' "$cwall" "$ccpu" "$crss"
printf 'sqlite3:   %6.2f s wall %6.2f s CPU %5s MB peak RSS\n' "$swall" "$scpu" "$srss"
# On a busy machine wall time counts the waiting; CPU time is the figure that compares.
awk -v cw="$cwall" -v sw="$swall" -v cc="$ccpu" -v sc="$scpu" \
    'BEGIN { printf "ratio: wall %.1f, CPU %.1f\n", (sw > 0 ? cw / sw : 0), (sc > 0 ? cc / sc : 0) }'
grep -E "Total Convert Records|exception" "$work/convert.log" | tail -n 3 || true
[[ "$count" == "$rows" ]]
