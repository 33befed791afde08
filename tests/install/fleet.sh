#!/usr/bin/env bash
# What fleets deploy with, built by scripts/package and checked here: the built program's
# header and manifest; the one-line note on an unsigned build; a build signed with a throwaway
# certificate, each signed file verified and a changed byte failing it; the winget manifest set;
# and the MSI in a fresh Wine prefix of its own: its tables, a silent install started from its
# folder, a major upgrade over the running copy (built here with a higher version) that the
# older package may not undo, a silent removal that keeps the list, one with REMOVELIST=1, and
# each installer's refusal to install beside the other; then, in a 64-bit prefix, the 32-bit
# folder and registry view it uses there.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

. tests/install/checks.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's own Python, which has the python3-yaml that scripts/bootstrap installs (another
# python3 earlier on PATH may lack it).
python=/usr/bin/python3

echo "-- an unsigned build says so"
unset QUORLIN_SIGN_CERT QUORLIN_SIGN_KEY QUORLIN_SIGN_TIMESTAMP QUORLIN_RELEASE_URL
bash scripts/package >"$work/unsigned.log" 2>&1 || { cat "$work/unsigned.log"; exit 1; }
expect_eq "the unsigned build's note" "package: unsigned (set QUORLIN_SIGN_CERT and QUORLIN_SIGN_KEY to sign)" \
    "$(grep -i 'signed' "$work/unsigned.log")"

unsigned_setup=$(sed -n 's/^package: \(.*\.exe\)$/\1/p' "$work/unsigned.log")
cp "$unsigned_setup" "$work/unsigned-setup.exe"

"$python" tests/install/check_image.py build/win32/quorlin.exe || fail "the program's header or manifest"

echo "-- signed with a throwaway certificate"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quorlin Test Signing" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "no test certificate"
url=https://downloads.example.test/quorlin
QUORLIN_SIGN_CERT="$work/cert.pem" QUORLIN_SIGN_KEY="$work/key.pem" QUORLIN_RELEASE_URL=$url \
    bash scripts/package >"$work/signed.log" 2>&1 || { cat "$work/signed.log"; exit 1; }
setup=$(sed -n 's/^package: \(.*\.exe\)$/\1/p' "$work/signed.log")
msi=$(sed -n 's/^package: \(.*\.msi\)$/\1/p' "$work/signed.log")
version=${msi##*quorlin-}
version=${version%.msi}
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
[ -f "$setup" ] && [ -f "$msi" ] && [ -n "$product_code" ] || { echo "no installers built"; exit 1; }

verifies() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
# Changes one byte that the signature covers: in the middle of a program, inside an MSI's cabinet.
tamper() {  # FILE COPY
    "$python" - "$1" "$2" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"MSCF") + 4096 if sys.argv[1].endswith(".msi") else len(data) // 2
data[at] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY
}
check_signed() {  # FILE
    if verifies "$1"; then
        tamper "$1" "$work/changed"
        if verifies "$work/changed"; then fail "$1 with a changed byte still verifies"; fi
    else
        fail "$1 is not signed: $(tail -3 "$work/verify.log")"
    fi
}
check_signed build/package/stage/quorlin.exe
check_signed "$setup"
check_signed "$msi"
if verifies "$work/unsigned-setup.exe"; then fail "the unsigned build's setup has a signature"; fi

echo "-- the winget manifest set"
"$python" tests/install/check_winget.py build/package/winget "$version" "$url" "$setup" "$msi" \
    "$product_code" || fail "the winget manifest set"

echo "-- the MSI's tables"
# Wine's msiexec puts an all-users shortcut in the installing user's profile; what Windows does
# with it is read from the package instead: a plain (not advertised) link to the installed file
# in the all-users Start menu (ALLUSERS=1), and nothing under the list's key.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# For every machine; a file in use waits for the next restart, which the package never starts.
for row in ALLUSERS=1 REBOOT=ReallySuppress MSIRESTARTMANAGERCONTROL=Disable ARPNOMODIFY=1; do
    expect_eq "property ${row%%=*}" "${row#*=}" "$(table Property | sed -n "s/^${row%%=*}\t//p")"
done
expect_eq "shortcut (folder, name, target, working folder)" \
    "ProgramMenuFolder|Quorlin|[#quorlin.exe]|INSTALLDIR" \
    "$(table Shortcut | awk -F'\t' '{print $2 "|" $3 "|" $5 "|" $12}')"
expect_eq "install folder" "ProgramFilesFolder|Quorlin" \
    "$(table Directory | awk -F'\t' '$1 == "INSTALLDIR" {print $2 "|" $3}')"
if table Registry | grep -qi torvane; then fail "the package writes under the list's key"; fi
if table RemoveRegistry 2>/dev/null | grep -qi torvane; then fail "the package removes the list's key"; fi
# Permissions are not enforced under Wine: that none are set is read from the package.
if msiinfo tables "$msi" | grep -qiE '^(LockPermissions|MsiLockPermissionsEx)$'; then
    fail "the package sets permissions"
fi

# The same package with a higher version and another program file (the unsigned build), as the
# next release would be built.
next="${version%.*}.$((${version##*.} + 1))"
next_code=$("$python" -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$(sed -n 's/.*UpgradeCode="\([0-9a-f-]*\)".*/\1/p' installer/quorlin.wxs)" "$next")
wixl -a x86 -o "$work/next.msi" -D "Version=$next" -D "ProductCode={$next_code}" \
    -D "Product=Quorlin Utility" -D "Company=Torvane" -D "Program=build/win32/quorlin.exe" \
    -D "Icon=res/quorlin.ico" installer/quorlin.wxs || fail "no package of version $next"

cmake --build --preset win32 --target install_probe >/dev/null || exit 1
probe_exe="$root/build/win32/tests/install/install_probe.exe"
. scripts/lib/wine-session.sh
trap 'wine_session_stop; rm -rf "$work"' EXIT
wine_session_start
drive_c="$WINEPREFIX/drive_c"
cp "$msi" "$drive_c/quorlin.msi"
cp "$work/next.msi" "$drive_c/next.msi"

# msiexec ARGS...: its exit code, as Wine passes on its low byte (3010 arrives as 194).
msiexec() {
    wine msiexec "$@" </dev/null >/dev/null 2>&1
    MSIEXEC_CODE=$?
}

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
folder="$drive_c/Program Files/Quorlin"
# The product codes that have an entry in Apps and Features.
entries() { wine reg query "$uninstall" </dev/null 2>/dev/null | tr -d '\r' | grep -o '{[0-9A-F-]*}$'; }
check_entry() {  # PRODUCT_CODE VERSION
    local row expected=("DisplayName|Quorlin Utility" "DisplayVersion|$2" "Publisher|Torvane"
                        "InstallLocation|C:\\Program Files\\Quorlin\\" "NoModify|0x1")
    for row in "${expected[@]}"; do
        expect_eq "Apps and Features ${row%%|*}" "${row#*|}" "$(reg_value "$uninstall\\$1" "${row%%|*}")"
    done
}

seed_list

echo "-- silent install, started from its folder; the setup does not install beside it"
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "msiexec /i exit code" 0 "$MSIEXEC_CODE"
cmp -s "$folder/quorlin.exe" build/package/stage/quorlin.exe || fail "no installed quorlin.exe"
compgen -G "$drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quorlin.lnk" >/dev/null ||
    fail "no Start menu shortcut (where Wine puts it, in the user's profile)"
expect_eq "Run entry" '"C:\Program Files\Quorlin\quorlin.exe"' "$(reg_value "$run_key" Quorlin)"
expect_eq "Apps and Features entries" "$product_code" "$(entries)"
check_entry "$product_code" "$version"
expect_eq "the list after installing" "$list" "$(list_snapshot)"
wine "$setup" /S </dev/null >/dev/null 2>&1
expect_eq "setup beside the MSI (1638, refused)" $((1638 % 256)) $?
! has_key "$uninstall\\Quorlin" || fail "the refused setup made an Apps and Features entry"
[ ! -e "$folder/uninstall.exe" ] || fail "the refused setup installed files"
wine start 'C:\Program Files\Quorlin\quorlin.exe' </dev/null >/dev/null 2>&1
if probe window; then
    running_pid=$(probe_field pid)
    expect_eq "running program" 'C:\Program Files\Quorlin\quorlin.exe' "$(probe_field path)"
    expect_eq "its list" 'Orders (C:\db\orders.mdb)' "$(probe_field line)"
else
    fail "the installed program shows no window"
fi

echo "-- upgrade over the running copy, without the start at sign-in"
# The running copy is left alone and keeps its file whole; the new file waits for the next
# restart, and the exit code says that one is due (3010).
msiexec /i 'C:\next.msi' /qn STARTWITHWINDOWS=0
expect_eq "upgrade exit code (3010, a restart is due)" $((3010 % 256)) "$MSIEXEC_CODE"
expect_eq "Apps and Features entries after the upgrade" "{$next_code}" "$(entries)"
check_entry "{$next_code}" "$next"
expect_eq "Run entry after an upgrade with STARTWITHWINDOWS=0" "" "$(reg_value "$run_key" Quorlin)"
expect_eq "the list after upgrading" "$list" "$(list_snapshot)"
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "msiexec /i of the older version (1603, refused)" $((1603 % 256)) "$MSIEXEC_CODE"
expect_eq "Apps and Features entries after refusing the older version" "{$next_code}" "$(entries)"
[ -n "${running_pid:-}" ] && { probe alive "$running_pid" || fail "the running copy was ended"; }
cmp -s "$folder/quorlin.exe" build/package/stage/quorlin.exe || fail "the running copy's file was changed"
probe close
# A restart (here Wine's) puts the new file in place of the old one.
wine wineboot -r </dev/null >/dev/null 2>&1
cmp -s "$folder/quorlin.exe" build/win32/quorlin.exe || fail "the new quorlin.exe is not in place after the restart"
expect_eq "files after the restart" "quorlin.exe" "$(ls "$folder")"

echo "-- silent removal keeps the list"
msiexec /x "{$next_code}" /qn
expect_eq "msiexec /x exit code" 0 "$MSIEXEC_CODE"
[ ! -e "$folder" ] || fail "$folder is still there: $(ls "$folder")"
expect_eq "Apps and Features entries after removal" "" "$(entries)"
[ -z "$(reg_value "$run_key" Quorlin)" ] || fail "the Run entry is still there"
expect_eq "the list after removal" "$list" "$(list_snapshot)"

echo "-- silent removal with REMOVELIST=1"
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "Run entry by default" '"C:\Program Files\Quorlin\quorlin.exe"' "$(reg_value "$run_key" Quorlin)"
msiexec /x 'C:\quorlin.msi' /qn REMOVELIST=1
expect_eq "msiexec /x REMOVELIST=1 exit code" 0 "$MSIEXEC_CODE"
[ ! -e "$folder" ] || fail "$folder is still there"
expect_eq "Apps and Features entries after removal" "" "$(entries)"
! has_key "$list_key" || fail "the list is still there after REMOVELIST=1"

echo "-- the setup's uninstaller is signed, and the MSI does not install beside the setup"
wine "$setup" /S '/D=C:\Signed' </dev/null >/dev/null 2>&1
expect_eq "setup exit code" 0 $?
check_signed "$drive_c/Signed/uninstall.exe"
cmp -s "$drive_c/Signed/quorlin.exe" build/package/stage/quorlin.exe || fail "the setup installed another quorlin.exe"
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "msiexec /i beside the setup (1603, refused)" $((1603 % 256)) "$MSIEXEC_CODE"
expect_eq "Apps and Features entries of the MSI" "" "$(entries)"
[ ! -e "$folder" ] || fail "the refused MSI installed files"
wine 'C:\Signed\uninstall.exe' /S /REMOVELIST </dev/null >/dev/null 2>&1
# The uninstaller hands over to a copy of itself and returns; its entry goes last.
for i in $(seq 1 $((100 * factor))); do has_key "$uninstall\\Quorlin" || break; sleep 0.3; done
! has_key "$uninstall\\Quorlin" || fail "the setup's uninstaller did not finish"

echo "-- in a 64-bit prefix: the 32-bit folder and registry view, and REMOVELIST=1 there"
wine_session_stop
WINE_SESSION_ARCH=win64 wine_session_start
drive_c="$WINEPREFIX/drive_c"
cp "$msi" "$drive_c/quorlin.msi"
# The 32-bit reg.exe writes the 32-bit view, where the 32-bit program keeps its list.
wine reg add "$list_key\\AppInfo" /v mdbCount /d 1 /f </dev/null >/dev/null 2>&1
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "64-bit msiexec /i exit code" 0 "$MSIEXEC_CODE"
[ -f "$drive_c/Program Files (x86)/Quorlin/quorlin.exe" ] || fail "not in the 32-bit Program Files folder"
expect_eq "Run entry in the 32-bit view" '"C:\Program Files (x86)\Quorlin\quorlin.exe"' \
    "$(reg_value "$run_key" Quorlin)"
has_key "$list_key" || fail "the 64-bit installation changed the list"
msiexec /x 'C:\quorlin.msi' /qn REMOVELIST=1
expect_eq "64-bit msiexec /x REMOVELIST=1 exit code" 0 "$MSIEXEC_CODE"
! has_key "$list_key" || fail "the list is still there after REMOVELIST=1 (64-bit)"

if [ $failures -eq 0 ]; then echo "fleet tests passed"; else echo "fleet tests: $failures FAILED"; fi
[ $failures -eq 0 ]
