# Sourced by the install tests: their counted failures, the install probe, and what reg.exe
# shows of a key or a value, in the Wine prefix the test has started. Needs probe_exe and
# drive_c set where they are used.

# Every wait is a fast machine's; a slow or busy one stretches them all by this factor.
factor=${QUORLIN_TEST_TIME_FACTOR:-1}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() {  # what, expected, actual
    [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# probe ARGS...: runs the driver; its output in PROBE_OUT, its exit code returned.
probe() {
    PROBE_OUT=$(wine "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}")
}
probe_field() { sed -n "s/^$1 //p" <<<"$PROBE_OUT"; }

# reg_value KEY NAME: the value's data as reg.exe shows it (nothing when it is missing).
reg_value() {
    wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^    $2    [A-Z_]*    //p"
}
has_key() { wine reg query "$1" </dev/null >/dev/null 2>&1; }

list_key='HKLM\SOFTWARE\Torvane'
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
# The list as reg.exe exports it, to compare before and after.
list_snapshot() {
    rm -f "$drive_c/list.reg"
    wine reg export "$list_key" 'C:\list.reg' /y </dev/null >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$drive_c/list.reg" 2>/dev/null | tr -d '\r'
}
# A list of one entry that every install, upgrade and removal must leave as it is: its export
# goes into $list.
seed_list() {
    wine reg add "$list_key\\AppInfo" /v mdbCount /d 1 /f </dev/null >/dev/null 2>&1
    wine reg add "$list_key\\FilePaths\\mdb0" /v Name /d 'C:\db\orders.mdb' /f </dev/null >/dev/null 2>&1
    wine reg add "$list_key\\FilePaths\\mdb0" /v Desc /d Orders /f </dev/null >/dev/null 2>&1
    list=$(list_snapshot)
    [ -n "$list" ] || fail "the list could not be exported"
}

# The installers machines have today (version 2.0.7), their sources kept as they were released
# in tests/install/released: an upgrade from them must keep the list, the folder and the
# start-with-Windows choice.
# released_sources FOLDER: their installer sources, copied into FOLDER.
released_sources() {
    mkdir -p "$1" && cp "$root/tests/install/released/"* "$1/"
}

# need_locale NAME (de_DE.UTF-8): Wine takes the user's display language from LANG only where
# that locale exists on this machine, so it is made here when it is missing (as root).
need_locale() {
    locale -a 2>/dev/null | grep -qix "$(sed 's/UTF-8$/utf8/' <<<"$1")" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "install tests: the locale $1 is missing; run them as root once to make it" >&2
        return 1
    fi
    if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales >/dev/null || return 1
    fi
    sed -i "s/^# *\($1 \)/\1/" /etc/locale.gen && locale-gen >/dev/null
}
