#!/usr/bin/env bash
# Builds the installer and runs it in a fresh Wine prefix of its own: a silent install into a
# chosen folder, the program started from its Start menu shortcut, an upgrade over the running
# copy, the silent uninstall (the list stays), an install clicked through with its defaults and
# the uninstaller's question answered with its default button (the list stays), both in English
# and in German with the texts of each page and of the question checked, the uninstall with
# /REMOVELIST, a copy that cannot be closed stopping a silent install, and an upgrade from the
# released setup and a re-run that keep its folder and a start at sign-in that was removed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

setup=$(bash scripts/package | sed -n 's/^package: \(.*\.exe\)$/\1/p')
[ -f "$setup" ] || { echo "install tests: no installer built" >&2; exit 1; }
cmake --build --preset win32 --target install_probe >/dev/null || exit 1
probe_exe="$root/build/win32/tests/install/install_probe.exe"
version=${setup##*quorlin-setup-}
version=${version%.exe}

. scripts/lib/wine-session.sh
trap wine_session_stop EXIT
wine_session_start
drive_c="$WINEPREFIX/drive_c"

. tests/install/checks.sh

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin'
shortcut_win='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quorlin.lnk'
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorlin.lnk"
list_line='Orders (C:\db\orders.mdb)'

install() {  # ARGS... for the installer
    wine "$setup" "$@" </dev/null >/dev/null 2>&1
    expect_eq "installer $* exit code" 0 $?
}

# The uninstaller hands over to a copy of itself and returns; the uninstall entry goes last.
wait_uninstalled() {
    local i
    for i in $(seq 1 $((100 * factor))); do
        has_key "$uninstall_key" || return 0
        sleep 0.3
    done
    fail "the uninstaller did not finish"
}

# check_installed WINDOWS_FOLDER UNIX_FOLDER
check_installed() {
    local dir=$1 unix=$2
    [ -f "$unix/quorlin.exe" ] || fail "no $dir\\quorlin.exe"
    cmp -s "$unix/quorlin-admin.exe" "$root/build/package/stage/quorlin-admin.exe" ||
        fail "no $dir\\quorlin-admin.exe"
    [ -f "$unix/uninstall.exe" ] || fail "no $dir\\uninstall.exe"
    [ -f "$shortcut" ] || fail "no Start menu shortcut for all users"
    expect_eq "Run entry" "\"$dir\\quorlin.exe\"" "$(reg_value "$run_key" Quorlin)"
    local expected=(
        "DisplayName|Quorlin Utility"
        "DisplayVersion|$version"
        "Publisher|Torvane"
        "DisplayIcon|$dir\\quorlin.exe,0"
        "InstallLocation|$dir"
        "UninstallString|\"$dir\\uninstall.exe\""
        "QuietUninstallString|\"$dir\\uninstall.exe\" /S"
        "NoModify|0x1"
        "NoRepair|0x1"
    ) row
    for row in "${expected[@]}"; do
        expect_eq "uninstall entry ${row%%|*}" "${row#*|}" "$(reg_value "$uninstall_key" "${row%%|*}")"
    done
    local size
    size=$(reg_value "$uninstall_key" EstimatedSize)
    [[ $size =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -gt 0 ] || fail "uninstall entry EstimatedSize [$size]"
}

# check_removed UNIX_FOLDER: everything of the program gone, and the list as it was.
check_removed() {
    [ ! -e "$1" ] || fail "$1 is still there: $(ls "$1")"
    [ ! -e "$shortcut" ] || fail "the Start menu shortcut is still there"
    [ -z "$(reg_value "$run_key" Quorlin)" ] || fail "the Run entry is still there"
    ! has_key "$uninstall_key" || fail "the uninstall entry is still there"
}

# check_running WINDOWS_FOLDER: a visible main window of the program in that folder, showing
# the list. Sets RUNNING_PID.
check_running() {
    RUNNING_PID=""
    if ! probe window; then
        fail "no main window of $1\\quorlin.exe"
        return
    fi
    RUNNING_PID=$(probe_field pid)
    expect_eq "running program" "$1\\quorlin.exe" "$(probe_field path)"
    expect_eq "its list" "$list_line" "$(probe_field line)"
}

echo "install tests: $setup"
seed_list

echo "-- silent install into a chosen folder, started from the Start menu"
install /S '/D=C:\Tools\Quorlin'
check_installed 'C:\Tools\Quorlin' "$drive_c/Tools/Quorlin"
[ ! -e "$drive_c/Program Files/Quorlin" ] || fail "/D= was not followed"
expect_eq "the list after installing" "$list" "$(list_snapshot)"
wine start "$shortcut_win" </dev/null >/dev/null 2>&1
check_running 'C:\Tools\Quorlin'
old_pid=$RUNNING_PID

echo "-- upgrade over the running copy"
install /S
if [ -n "$old_pid" ] && probe alive "$old_pid"; then fail "the old copy still runs"; fi
check_running 'C:\Tools\Quorlin'
[ -n "$RUNNING_PID" ] && [ "$RUNNING_PID" != "$old_pid" ] || fail "no new copy started"
[ ! -e "$drive_c/Program Files/Quorlin" ] || fail "the upgrade did not stay in the earlier folder"
check_installed 'C:\Tools\Quorlin' "$drive_c/Tools/Quorlin"

echo "-- silent uninstall of a running copy keeps the list"
running_pid=$RUNNING_PID
wine 'C:\Tools\Quorlin\uninstall.exe' /S </dev/null >/dev/null 2>&1
wait_uninstalled
if [ -n "$running_pid" ] && probe alive "$running_pid"; then fail "the copy still runs"; fi
check_removed "$drive_c/Tools/Quorlin"
expect_eq "the list after a silent uninstall" "$list" "$(list_snapshot)"

# What a user reads on the pages and in the question, in each of the setup's languages: the
# setup's own texts (its captions, the start at sign-in, the uninstaller's question) and those
# of NSIS. English is the language of every display language but German.
declare -A setup_caption=([C.UTF-8]='Quorlin Utility Setup' [de_DE.UTF-8]='Installation von Quorlin Utility')
declare -A uninstall_caption=([C.UTF-8]='Quorlin Utility Uninstall' [de_DE.UTF-8]='Deinstallation von Quorlin Utility')
declare -A keep_question=(
    [C.UTF-8]=$'Keep the list of entries on this computer?\n\nYes keeps it for every user and for a later installation. No removes it.'
    [de_DE.UTF-8]=$'Die Liste der Einträge auf diesem Computer behalten?\n\n„Ja“ behält sie für alle Benutzer und für eine spätere Installation. „Nein“ entfernt sie.')
page_texts=(  # locale|page|a line the page shows
    "C.UTF-8|folder|text Choose Install Location"
    "C.UTF-8|folder|text &Next >"
    "C.UTF-8|components|item Quorlin"
    "C.UTF-8|components|item Start with Windows"
    "C.UTF-8|components|text &Install"
    "C.UTF-8|finished|text Installation Complete"
    "C.UTF-8|finished|text &Close"
    "C.UTF-8|confirm|text Uninstall Quorlin Utility"
    "C.UTF-8|confirm|text &Uninstall"
    "de_DE.UTF-8|folder|text Zielverzeichnis auswählen"
    "de_DE.UTF-8|folder|text &Weiter >"
    "de_DE.UTF-8|components|item Quorlin"
    "de_DE.UTF-8|components|item Mit Windows starten"
    "de_DE.UTF-8|components|text &Installieren"
    "de_DE.UTF-8|finished|text Die Installation ist vollständig"
    "de_DE.UTF-8|finished|text &Beenden"
    "de_DE.UTF-8|confirm|text Deinstallation von Quorlin Utility"
    "de_DE.UTF-8|confirm|text &Deinstallieren"
)
# press_page LOCALE PAGE CAPTION: the page's caption and texts checked, then its button 1 (Next,
# Install, Close or Uninstall) pressed.
press_page() {
    local row
    if ! probe page "$3" 1; then
        fail "$1 $2 page: $PROBE_OUT"
        return
    fi
    expect_eq "$1 $2 page's caption" "$3" "$(probe_field caption | sed 's/ *$//')"
    for row in "${page_texts[@]}"; do
        [ "${row%%|*}" == "$1" ] && [ "$(cut -d'|' -f2 <<<"$row")" == "$2" ] || continue
        grep -qxF "${row#*|*|}" <<<"$PROBE_OUT" || fail "$1 $2 page: no [${row#*|*|}] in: $PROBE_OUT"
    done
}

need_locale de_DE.UTF-8 || fail "no German locale for the German setup"
for language in C.UTF-8 de_DE.UTF-8; do
    # Wine takes the display language from the locale (LC_ALL before LANG).
    speaking=(env LANG="$language" LC_ALL="$language")

    echo "-- clicked through with its defaults in $language: the default folder, started with Windows"
    # Wine waits for the installer; it runs beside the clicks, bounded.
    timeout $((120 * factor)) "${speaking[@]}" wine "$setup" </dev/null >/dev/null 2>&1 &
    setup_pid=$!
    press_page "$language" folder "${setup_caption[$language]}"
    press_page "$language" components "${setup_caption[$language]}"
    for i in $(seq 1 $((100 * factor))); do has_key "$uninstall_key" && break; sleep 0.3; done
    press_page "$language" finished "${setup_caption[$language]}"
    wait "$setup_pid"
    expect_eq "interactive installer exit code" 0 $?
    check_installed 'C:\Program Files\Quorlin' "$drive_c/Program Files/Quorlin"
    if probe window 1000; then fail "the installer started a copy that was not running"; fi

    echo "-- the uninstaller's question in $language, answered with its default button"
    title=${uninstall_caption[$language]}
    "${speaking[@]}" wine 'C:\Program Files\Quorlin\uninstall.exe' </dev/null >/dev/null 2>&1
    press_page "$language" confirm "$title"
    if probe box "$title" default; then
        expect_eq "the question's default button (Yes, keep)" "pressed 6" "$(grep pressed <<<"$PROBE_OUT")"
        expect_eq "the question" "${keep_question[$language]}" \
            "$(sed -n '/^text /,/^pressed /p' <<<"$PROBE_OUT" | sed '$d; 1s/^text //')"
    else
        fail "no question about the list: $PROBE_OUT"
    fi
    wait_uninstalled
    probe page "$title" 1 || fail "uninstaller's Close: $PROBE_OUT"
    check_removed "$drive_c/Program Files/Quorlin"
    expect_eq "the list after answering Keep" "$list" "$(list_snapshot)"
done

echo "-- silent uninstall with /REMOVELIST"
install /S
wine 'C:\Program Files\Quorlin\uninstall.exe' /S /REMOVELIST </dev/null >/dev/null 2>&1
wait_uninstalled
check_removed "$drive_c/Program Files/Quorlin"
! has_key "$list_key" || fail "the list is still there after /REMOVELIST"

echo "-- a copy that waits for an answer is not closed: a silent install stops"
install /S
wine start "$shortcut_win" </dev/null >/dev/null 2>&1
# Without a list the program first asks whether to set one up, and ends only once answered.
if probe box "No entries found" none; then
    asking_pid=$(probe_field pid)
    wine "$setup" /S </dev/null >/dev/null 2>&1
    expect_eq "installer exit code with a copy that cannot close" 2 $?
    probe alive "$asking_pid" || fail "the asking copy was ended"
    [ -f "$drive_c/Program Files/Quorlin/quorlin.exe" ] || fail "the stopped install removed the program"
    probe box "No entries found" 7 || fail "answering No: $PROBE_OUT"
    for i in $(seq 1 $((50 * factor))); do probe alive "$asking_pid" || break; sleep 0.1; done
    if probe alive "$asking_pid"; then fail "the copy did not end after No"; probe close; fi
else
    fail "no first-use question: $PROBE_OUT"
fi
wine 'C:\Program Files\Quorlin\uninstall.exe' /S /REMOVELIST </dev/null >/dev/null 2>&1
wait_uninstalled

echo "-- an upgrade from the released setup and a re-run keep its folder and its choice"
# The released setup (see checks.sh), built as it was, at a lower version.
released="$drive_c/released"
released_sources "$released" || fail "no released installer sources"
makensis -V1 -NOCD "-DVERSION=${version%.*}.$((${version##*.} - 1))" "-DFILEVERSION=2.0.0.6" \
    "-DPRODUCT=Quorlin Utility" -DCOMPANY=Torvane "-DCOPYRIGHT=Copyright (C) 2026 Torvane" \
    "-DPROGRAM=$root/build/win32/quorlin.exe" "-DICON=$root/res/quorlin.ico" \
    "-DOUTFILE=$released/setup.exe" \
    "-DMSI_UPGRADE_CODE={$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' installer/quorlin.wxs)}" \
    "$released/quorlin.nsi" >/dev/null || fail "no released setup"
seed_list
wine 'C:\released\setup.exe' /S '/D=C:\Earlier\Quorlin' </dev/null >/dev/null 2>&1
expect_eq "released setup exit code" 0 $?
# The administrator took the start at sign-in away after installing.
wine reg delete "$run_key" /v Quorlin /f </dev/null >/dev/null 2>&1
for run in upgrade re-run; do
    install /S
    cmp -s "$drive_c/Earlier/Quorlin/quorlin.exe" build/package/stage/quorlin.exe ||
        fail "the $run left the earlier folder"
    [ ! -e "$drive_c/Program Files/Quorlin" ] || fail "the $run installed into Program Files"
    expect_eq "InstallLocation after the $run" 'C:\Earlier\Quorlin' "$(reg_value "$uninstall_key" InstallLocation)"
    expect_eq "Run entry after the $run" "" "$(reg_value "$run_key" Quorlin)"
    expect_eq "the list after the $run" "$list" "$(list_snapshot)"
done
wine 'C:\Earlier\Quorlin\uninstall.exe' /S </dev/null >/dev/null 2>&1
wait_uninstalled

if [ $failures -eq 0 ]; then echo "install tests passed"; else echo "install tests: $failures FAILED"; fi
[ $failures -eq 0 ]
