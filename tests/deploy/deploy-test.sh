#!/usr/bin/env bash
# The administrator's guide run as written: its export command on one machine, its import
# command on a fresh one, and its hand-written .reg file, each time comparing the list that the
# program shows. The commands and the file are read from docs/administration.md, so the guide
# cannot drift from what was tested. The first machine is the session's Wine prefix, the second
# a copy of it with a wineserver of its own, which is stopped at the end.
# Usage: deploy-test.sh QUORLIN.EXE E2E_DRIVER.EXE GUIDE.md, with WINEPREFIX and DISPLAY set.
set -euo pipefail
quorlin=$1 driver=$2 guide=$3
first=${WINEPREFIX:?the session\'s Wine prefix}
work=$(mktemp -d /tmp/quorlin-deploy.XXXXXX)
second=$work/prefix
store='HKLM\SOFTWARE\Torvane'

cleanup() {
    if [ -d "$second" ]; then
        WINEPREFIX=$second wineserver -k </dev/null >/dev/null 2>&1 || true
        WINEPREFIX=$second wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
    WINEPREFIX=$first wine reg delete "$store" /f </dev/null >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# The fenced block after the line <!-- tested: NAME --> of the guide.
block() {
    awk -v marker="<!-- tested: $1 -->" '
        $0 == marker { state = 1; next }
        state == 1 && /^```/ { state = 2; next }
        state == 2 && /^```/ { exit }
        state == 2 { print }' "$guide"
}

# on PREFIX COMMAND...: a Wine program in that prefix, its output kept for a failure.
on() {
    local prefix=$1
    shift
    WINEPREFIX=$prefix "$@" </dev/null
}

# guide PREFIX NAME: runs the guide's command line NAME in the work folder through cmd, as an
# administrator types it.
guide() {
    local line
    line=$(block "$2")
    [ -n "$line" ] || fail "no command \"$2\" in $guide"
    echo "> $line"
    (cd "$work" && on "$1" wine cmd /c "$line") || fail "\"$line\" failed"
}

# shown PREFIX FILE: the lines the program shows on that machine, one a line.
shown() {
    on "$1" wine "$driver" --gtest_filter='ListSnapshot.*' "--quorlin=Z:${quorlin//\//\\}" \
        "--list-out=Z:${2//\//\\}" >"$2.log" 2>&1 || { cat "$2.log"; fail "the list could not be read"; }
}

# type_of PREFIX KEY VALUE: the value's type as reg.exe names it.
type_of() {
    on "$1" wine reg query "$2" /v "$3" 2>/dev/null | tr -d '\r' |
        awk -v name="$3" '$1 == name { print $2 }'
}

same() {  # same WHAT EXPECTED ACTUAL
    diff -u "$2" "$3" >&2 || fail "$1"
    echo "ok: $1"
}

# The first machine: a list built there, with a path of an expandable string and a command
# line with quotes, as the program writes them.
on "$first" wine reg delete "$store" /f >/dev/null 2>&1 || true
add() { on "$first" wine reg add "$store\\$1" /v "$2" /t "${4:-REG_SZ}" /d "$3" /f >/dev/null; }
add 'FilePaths\mdb0' Name 'C:\db\orders.mdb'
add 'FilePaths\mdb0' Desc 'Orders'
add 'FilePaths\mdb1' Name '%SystemRoot%\notepad.exe' REG_EXPAND_SZ
add 'FilePaths\mdb1' Desc 'Notepad'
add 'FilePaths\mdb2' Name '"C:\Program Files\Office\MSACCESS.EXE" C:\db\stock.mdb /wrkgrp C:\db\Secure.mdw'
add 'FilePaths\mdb2' Desc 'Stock, secured'
add 'FilePaths\mdb3' Name 'C:\db\old.mdb'
add 'FilePaths\mdb3' Desc 'Old'
for value in 'AppName=Quorlin Utility' 'Author=Torvane' 'uninstall=0' 'version=2.0' 'mdbCount=4'; do
    add AppInfo "${value%%=*}" "${value#*=}"
done
shown "$first" "$work/first.txt"
[ "$(wc -l <"$work/first.txt")" -eq 4 ] || { cat "$work/first.txt"; fail "the first machine's list"; }
guide "$first" export
[ -s "$work/quorlin-list.reg" ] || fail "reg export wrote no file"

# The second machine: a copy of the session's prefix. Only the registry files are copied; the
# rest is linked, since nothing here writes to it. Made fresh: no list of the program.
mkdir -p "$second"
cp -al "$first/." "$second/"
for file in "$first"/*.reg "$first/.update-timestamp"; do
    [ -e "$file" ] || continue
    rm -f "$second/$(basename "$file")"
    cp -p "$file" "$second/"
done
on "$second" wineserver -p >/dev/null 2>&1
on "$second" wine cmd /c exit >/dev/null 2>&1 || true
on "$second" wine reg delete "$store" /f >/dev/null 2>&1 || true
on "$second" wine reg query "$store" >/dev/null 2>&1 && fail "the second machine is not fresh"

guide "$second" import
shown "$second" "$work/second.txt"
same "the imported list shows as on the first machine" "$work/first.txt" "$work/second.txt"
[ "$(type_of "$second" "$store\\FilePaths\\mdb1" Name)" = REG_EXPAND_SZ ] ||
    fail "the expandable path lost its type in the import"

# The hand-written file, saved as the guide says (UTF-16 LE with CR LF, as Notepad does),
# imported over that list: it replaces the entries, the fourth too.
{ printf '\xff\xfe'; block quorlin-list.reg | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } \
    >"$work/quorlin-list.reg"
block shows >"$work/expected.txt"
[ -s "$work/expected.txt" ] || fail "no list to expect in $guide"
guide "$second" import
shown "$second" "$work/over.txt"
same "the hand-written list replaces the imported one" "$work/expected.txt" "$work/over.txt"
on "$second" wine reg query "$store\\FilePaths\\mdb3" >/dev/null 2>&1 &&
    fail "an entry of the old list was left behind"

# And on a machine that never had a list.
on "$second" wine reg delete "$store" /f >/dev/null 2>&1
guide "$second" import
shown "$second" "$work/fresh.txt"
same "the hand-written list shows as written on a fresh machine" "$work/expected.txt" "$work/fresh.txt"
[ "$(type_of "$second" "$store\\AppInfo" mdbCount)" = REG_SZ ] || fail "mdbCount is not text"
[ "$(type_of "$second" "$store\\FilePaths\\mdb2" Name)" = REG_EXPAND_SZ ] ||
    fail "hex(2) did not give an expandable string"
echo "deploy test passed"
