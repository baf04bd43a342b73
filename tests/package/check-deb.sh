#!/usr/bin/env bash
# Makes the Debian packages from a built tree and looks at them as a user would: what the quillmoor
# package holds, whether its declared dependencies cover what the binaries link, whether the desktop
# files are valid, and whether the programs, extracted with dpkg -x into a scratch root, run a
# one-table conversion and check its result.
# Usage: check-deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build="$1"
source="$2"
version="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
need() {
  command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/install-deps installs it)" >&2; exit 1; }
}
for tool in cpack dpkg-deb desktop-file-validate update-mime-database man sqlite3 objdump; do need "$tool"; done

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
deb="$(ls "$scratch"/out/quillmoor_"$version"_*.deb)"
ls "$scratch"/out/libaccessdb-dev_"$version"_*.deb >/dev/null || fail "no libaccessdb-dev package"

# What the package holds.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$scratch/contents"
expected=(
  /usr/bin/quillmoor /usr/bin/accessdb
  /usr/share/applications/quillmoor.desktop
  /usr/share/mime/packages/quillmoor.xml
  /usr/share/man/man1/quillmoor.1.gz /usr/share/man/man1/accessdb.1.gz
  /usr/share/doc/quillmoor/guide/index.html
  /usr/share/icons/hicolor/scalable/apps/quillmoor.svg
)
sizes=(16 22 24 32 48 64 128 256 512)
for size in "${sizes[@]}"; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quillmoor.png"); done
for path in "${expected[@]}"; do
  grep -qx -- "$path" "$scratch/contents" || fail "the package lacks $path"
done
# The development files go to their own package.
if grep -q '^/usr/include/\|\.a$' "$scratch/contents"; then fail "the quillmoor package holds development files"; fi

root="$scratch/root"
dpkg -x "$deb" "$root"

# Every PNG is the size its folder names (read from the PNG header: width and height at 16 and 20).
for size in "${sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quillmoor.png"
  [ -f "$png" ] || continue
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width $height" = "$size $size" ] || fail "$png is ${width}x${height}"
done

# Every library the binaries link belongs to a package the quillmoor package depends on.
# The package names of Depends, one a line, without versions and alternatives' bars.
depends="$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | awk '{print $1}')"
declare -A lib_paths=()
for binary in "$root/usr/bin/quillmoor" "$root/usr/bin/accessdb"; do
  for lib in $(objdump -p "$binary" | awk '/NEEDED/ {print $2}'); do
    # ldd shows "name => path", or the path alone for the dynamic loader.
    path="$(ldd "$binary" | awk -v lib="$lib" '$1 == lib {print $3} $1 ~ "/" lib "$" {print $1}')"
    [ -n "$path" ] || { fail "$(basename "$binary") links $lib, which is not found"; continue; }
    lib_paths["$path"]="$(basename "$binary") links $lib"
  done
done
# One dpkg -S for all (each call reads the whole package database); it answers "package: path".
declare -A owners=()
while IFS= read -r line; do
  owners["${line#*: }"]="${line%%: *}"
done < <(for path in "${!lib_paths[@]}"; do echo "$path"; readlink -f "$path"; done | xargs dpkg -S 2>/dev/null || true)
for path in "${!lib_paths[@]}"; do
  # dpkg knows a file by the name its package gives it, the link's or (merged /usr) the target's.
  owner="${owners[$path]:-${owners[$(readlink -f "$path")]:-}}"
  if [ -z "$owner" ]; then
    fail "${lib_paths[$path]} ($path), which no Debian package holds"
  elif ! grep -qxF "${owner%%:*}" <<<"$depends"; then
    fail "${lib_paths[$path]} from ${owner%%:*}, which Depends does not name"
  fi
done

# The desktop entry is valid, opens files through --open and names MIME types that exist.
desktop="$root/usr/share/applications/quillmoor.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects quillmoor.desktop"
grep -qx 'Exec=quillmoor --open %f' "$desktop" || fail "the desktop entry does not open files with --open"
mime="$scratch/mime"
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/quillmoor.xml" "$mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
# Without the fsync of every file, which is for the system's database and takes seconds.
PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database "$mime" 2>"$scratch/mime.log" || { cat "$scratch/mime.log" >&2; fail "update-mime-database rejects quillmoor.xml"; }
for glob in '*.uld' '*.ulq' '*.ula' '*.uls' '*.mdb' '*.accdb'; do
  type="$(awk -F: -v g="$glob" '$3 == g {print $2}' "$mime/globs2")"
  [ -n "$type" ] || { fail "no MIME type for $glob"; continue; }
  grep -q "MimeType=.*$type;" "$desktop" || fail "$glob ($type) is not among the desktop entry's MIME types"
done
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  grep -qx "$type" "$mime/types" || fail "the desktop entry names the unknown MIME type $type"
done

# The manual pages render without warnings, and quillmoor.1 names every argument the program reads.
for page in quillmoor accessdb; do
  warnings="$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
done
quillmoor_man="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/quillmoor.1.gz" 2>/dev/null)"
arguments="$(cd "$source/src" && {
  grep -rhoP 'ParamValue\((params, )?QStringLiteral\("\K[a-z_]+' app db
  grep -rhoP 'Param(Value|Of)\((params|Params), QStringLiteral\("[a-z_]+"\), QStringLiteral\("\K[a-z_]+' app db
  grep -rhoP '\{QStringLiteral\("\K[a-z_]+(?="\), QStringLiteral\("(source|dest|check)"\)\})' app
} | sort -u)"
[ "$(wc -l <<<"$arguments")" -ge 15 ] || fail "found only these arguments in the code, the pattern is out of date: $arguments"
for argument in $arguments; do
  grep -qE "(^|[^a-z_])$argument=" <<<"$quillmoor_man" || fail "quillmoor.1 does not describe $argument="
done
grep -q -- '--open' <<<"$quillmoor_man" || fail "quillmoor.1 does not describe --open"
accessdb_man="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/accessdb.1.gz" 2>/dev/null)"

# The installed tool answers --version and --help, and its help and manual page list every command.
accessdb="$root/usr/bin/accessdb"
[ "$("$accessdb" --version)" = "accessdb $version" ] || fail "accessdb --version says: $("$accessdb" --version)"
help="$("$accessdb" --help)" || fail "accessdb --help fails"
for command in $("$accessdb" 2>&1 | sed -n 's/^  accessdb \([a-z]*\).*/\1/p'); do
  grep -q "accessdb $command" <<<"$help" || fail "accessdb --help does not list $command"
  grep -qE "^ +$command " <<<"$accessdb_man" || fail "accessdb.1 does not describe $command"
done

# A one-table conversion with the installed programs, away from the user's home and display.
work="$scratch/work"
mkdir -p "$work/home"
sqlite3 "$work/shop.db" "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, price REAL);
  INSERT INTO items VALUES (1, 'Pen', 1.5), (2, 'Füller „Ω“', NULL), (3, NULL, 20);"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  "$root/usr/bin/quillmoor" tables=items sqlite_database="$work/shop.db" access_database="$work/shop.accdb" \
  logfile="$work/run.log" >"$work/out.txt" 2>&1 || fail "quillmoor exits with $?: $(cat "$work/out.txt")"
if [ -s "$work/out.txt" ]; then fail "quillmoor printed: $(cat "$work/out.txt")"; fi
"$accessdb" check "$work/shop.accdb" >"$work/check.txt" 2>&1 || fail "accessdb check: $(cat "$work/check.txt") (log: $(cat "$work/run.log" 2>/dev/null))"
# CSV lines end with CR LF.
exported="$("$accessdb" export "$work/shop.accdb" items 2>&1 | tr -d '\r')" || fail "accessdb export: $exported"
expected_rows=$'id,name,price\n1,Pen,1.5\n2,Füller „Ω“,\n3,,20'
[ "$exported" = "$expected_rows" ] || fail "the converted table reads back as:
$exported
expected:
$expected_rows
log: $(cat "$work/run.log" 2>/dev/null)"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "quillmoor package ok: $(wc -l <"$scratch/contents") entries"
