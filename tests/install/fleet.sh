#!/usr/bin/env bash
# What fleets deploy with, built by scripts/package and checked here: the built program's
# header and manifest, the shipped copy stripped and its symbols kept; the one-line notes of a
# build without a certificate and a release address; a build signed with a throwaway
# certificate, each signed file verified and a changed byte failing it; the winget manifest set;
# and the MSI: its tables, then in a fresh Wine prefix of its own a silent install started from
# its folder, a major upgrade over the running copy (built here with a higher version) that the
# older package may not undo, a silent removal that keeps the list, one with REMOVELIST=1, each
# installer's refusal to install beside the other, a full-UI install without the start at
# sign-in, upgrades from the released package that keep its folder and choice, and the symbols
# resolving a place in the program; then, in a 64-bit prefix, the 32-bit folder and registry
# view it uses there.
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
# A manifest without the address the installers are published under would send winget nowhere.
expect_eq "the note of a build without a release address" \
    "package: no winget manifest (set QUORLIN_RELEASE_URL to where the installers are published)" \
    "$(grep -i 'winget' "$work/unsigned.log")"
[ ! -e build/package/winget ] || fail "a winget manifest was written without a release address"

unsigned_setup=$(sed -n 's/^package: \(.*\.exe\)$/\1/p' "$work/unsigned.log")
cp "$unsigned_setup" "$work/unsigned-setup.exe"

"$python" tests/install/check_image.py build/win32/quorlin.exe || fail "the program's header or manifest"
# The header says NO_SEH; that holds while nothing in the image takes part in the x86 handler
# chain: no code reaches its head at %fs:0 (the runtime reads only the thread block's own address
# at %fs:0x18, to find its stack), and nothing imports the handlers that compilers of such code
# call (msvcrt's _except_handler*, __CxxFrameHandler*, _global_unwind2, _local_unwind2). The
# disassembly also decodes the exception tables kept in .text as if they were code, so only the
# head's own address counts (%fs:0x0), never a made-up one with a base register.
objdump=i686-w64-mingw32-objdump
fs_uses=$("$objdump" -d build/win32/quorlin.exe | grep -E '%fs:0x0(,|$)')
expect_eq "instructions that reach the handler chain" "" "$fs_uses"
expect_eq "imported handlers of the chain" "" \
    "$("$objdump" -p build/win32/quorlin.exe | grep -E '_except_handler|__CxxFrameHandler|_global_unwind|_local_unwind')"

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
check_signed build/package/stage/quorlin-admin.exe
check_signed "$setup"
check_signed "$msi"
if verifies "$work/unsigned-setup.exe"; then fail "the unsigned build's setup has a signature"; fi

echo "-- the shipped program is stripped; its symbols are kept beside the package"
shipped=build/package/stage/quorlin.exe
symbols=$(sed -n 's/^package: \(.*\/quorlin-[0-9][^/]*\.debug\)$/\1/p' "$work/signed.log")
expect_eq "the symbols' file" "quorlin-$version.debug" "$(basename "${symbols:-none}")"
expect_eq "the tool's symbols' file" "quorlin-admin-$version.debug" \
    "$(sed -n 's/^package: .*\/\(quorlin-admin-[^/]*\.debug\)$/\1/p' "$work/signed.log")"
expect_eq "debugging sections in the shipped program" "" \
    "$("$objdump" -h "$shipped" | awk '$2 ~ /^\.debug/ {print $2}')"
"$objdump" -h "$symbols" | grep -q ' \.debug_line ' || fail "no lines in $symbols"
# The program names its symbols' file and that file's CRC-32, as debuggers look for them.
i686-w64-mingw32-objcopy --dump-section ".gnu_debuglink=$work/debuglink" "$shipped" "$work/dumped.exe"
"$python" - "$work/debuglink" "$symbols" <<'PY' || fail "the program does not name its symbols' file"
import os, struct, sys, zlib
link, symbols = open(sys.argv[1], "rb").read(), sys.argv[2]
name = link[:link.index(b"\0")].decode()
crc = struct.unpack_from("<I", link, len(link) - 4)[0]
sys.exit(name != os.path.basename(symbols) or crc != zlib.crc32(open(symbols, "rb").read()))
PY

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
# Windows Installer compares a versioned file by its version, the one its version resource has
# (built from res/version.h); a versioned file has no hash row.
header_number() { sed -n "s/^#define QUORLIN_VERSION_$1 //p" res/version.h; }
expect_eq "quorlin.exe's version in the File table" \
    "$(header_number MAJOR).$(header_number MINOR).0.$(header_number REVISION)" \
    "$(table File | awk -F'\t' '$1 == "quorlin.exe" {print $5}')"
expect_eq "quorlin-admin.exe's version in the File table" \
    "$(header_number MAJOR).$(header_number MINOR).0.$(header_number REVISION)" \
    "$(table File | awk -F'\t' '$1 == "quorlin_admin.exe" {print $5}')"
expect_eq "hash rows of versioned files" "" "$(table MsiFileHash)"
# Every GUID in capitals, braced (the Windows Installer's GUID column type and its ProductCode
# and UpgradeCode properties), in every table that holds one.
guids=$( (table Property | awk -F'\t' '$1 ~ /^(ProductCode|UpgradeCode)$/ {print $2}'
          table Upgrade | cut -f1; table Component | cut -f2; table CompLocator | cut -f2) | sort -u)
[ -n "$guids" ] || fail "no GUIDs read from the package"
expect_eq "GUIDs not written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in capitals" "" \
    "$(grep -vxE '\{[0-9A-F]{8}-([0-9A-F]{4}-){3}[0-9A-F]{12}\}' <<<"$guids")"
# A managed installation by a user whom policy elevates passes on only the secure properties.
secure=$(table Property | sed -n 's/^SecureCustomProperties\t//p' | tr ';' '\n')
for property in STARTWITHWINDOWS REMOVELIST WIX_UPGRADE_DETECTED WIX_DOWNGRADE_DETECTED; do
    grep -qx "$property" <<<"$secure" || fail "$property is not a secure property"
done
# ICE43: a plain shortcut's component is kept by a registry value in HKCU or, for ALLUSERS, in
# HKMU (-1, the machine's hive with ALLUSERS=1), not by a file; ICE57: of a per-machine package
# that value is per-machine too, so HKMU.
shortcut_component=$(table Shortcut | awk -F'\t' '$1 == "StartMenu" {print $4}')
expect_eq "the shortcut's component (attributes, key path's root and component)" "4|-1|$shortcut_component" \
    "$(table Component | awk -F'\t' -v c="$shortcut_component" '$1 == c {print $4 "|" $6}' |
       while IFS='|' read -r attributes key; do
           table Registry | awk -F'\t' -v k="$key" -v a="$attributes" '$1 == k {print a "|" $2 "|" $6}'
       done)"
# The start at sign-in is chosen before the features are costed, in the full UI's sequence as in
# the silent one, and no migrated feature state overrides that choice.
choice_in() { table "$1" | awk -F'\t' '$1 == "LeaveOutStartWithWindows" {print $3 " " $2}'; }
cost_in() { table "$1" | awk -F'\t' '$1 == "CostFinalize" {print $3}'; }
for sequence in InstallUISequence InstallExecuteSequence; do
    read -r at condition <<<"$(choice_in "$sequence")"
    [ -n "${at:-}" ] && [ "$at" -lt "$(cost_in "$sequence")" ] ||
        fail "$sequence does not choose the start at sign-in before CostFinalize"
done
expect_eq "the choice's condition, full UI and silent" "$(choice_in InstallExecuteSequence | cut -d' ' -f2-)" \
    "$(choice_in InstallUISequence | cut -d' ' -f2-)"
expect_eq "Upgrade rows that migrate feature states" "" \
    "$(table Upgrade | awk -F'\t' '$5 % 2 == 1 {print $7}')"

# program_of_revision N COPY: the built program with N as the last number of its file version,
# as another release's program would be (Windows Installer replaces a file by its version).
program_of_revision() {
    "$python" - build/win32/quorlin.exe "$1" "$2" <<'PY'
import struct, sys
image = bytearray(open(sys.argv[1], "rb").read())
at = image.find(struct.pack("<I", 0xFEEF04BD))
ls = struct.unpack_from("<I", image, at + 12)[0]
struct.pack_into("<I", image, at + 12, (ls & 0xFFFF0000) | int(sys.argv[2]))
open(sys.argv[3], "wb").write(image)
PY
}
# The same package with a higher version and another program file, as the next release would be
# built.
next="${version%.*}.$((${version##*.} + 1))"
program_of_revision $((${version##*.} + 1)) build/package/next-quorlin.exe
installer/msi "$work/next.msi" "$next" "Quorlin Utility" Torvane build/package/next-quorlin.exe res/quorlin.ico \
    build/package/stage/quorlin-admin.exe ||
    fail "no package of version $next"
next_code=$(msiinfo export "$work/next.msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t{\(.*\)}$/\1/p')
# The released package (see checks.sh), built as it was, at a lower version.
released_sources "$work/released" || fail "no released installer sources"
earlier="${version%.*}.$((${version##*.} - 1))"
program_of_revision $((${version##*.} - 1)) build/package/released-quorlin.exe
wixl -a x86 -o "$work/released.msi" -D "Version=$earlier" \
    -D "ProductCode={$("$python" -c 'import uuid; print(str(uuid.uuid4()).upper())')}" \
    -D "Product=Quorlin Utility" -D "Company=Torvane" -D "Program=build/package/released-quorlin.exe" \
    -D "Icon=res/quorlin.ico" "$work/released/quorlin.wxs" || fail "no released package"

cmake --build --preset win32 --target install_probe >/dev/null || exit 1
probe_exe="$root/build/win32/tests/install/install_probe.exe"
. scripts/lib/wine-session.sh
trap 'wine_session_stop; rm -rf "$work"' EXIT
wine_session_start
drive_c="$WINEPREFIX/drive_c"
cp "$msi" "$drive_c/quorlin.msi"
cp "$work/next.msi" "$drive_c/next.msi"
cp "$work/released.msi" "$drive_c/released.msi"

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
cmp -s "$folder/quorlin-admin.exe" build/package/stage/quorlin-admin.exe ||
    fail "no installed quorlin-admin.exe"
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
cmp -s "$folder/quorlin.exe" build/package/next-quorlin.exe || fail "the new quorlin.exe is not in place after the restart"
expect_eq "files after the restart" "quorlin-admin.exe quorlin.exe" "$(ls "$folder" | tr '\n' ' ' | sed 's/ $//')"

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

echo "-- a full-UI install with STARTWITHWINDOWS=0"
msiexec /i 'C:\quorlin.msi' STARTWITHWINDOWS=0
expect_eq "full-UI msiexec /i exit code" 0 "$MSIEXEC_CODE"
[ -f "$folder/quorlin.exe" ] || fail "the full-UI install installed no program"
expect_eq "Run entry after a full-UI install with STARTWITHWINDOWS=0" "" "$(reg_value "$run_key" Quorlin)"
msiexec /x 'C:\quorlin.msi' /qn

echo "-- upgrades from the released package keep its folder and its choice"
seed_list
chosen='C:\My Tools\Quorlin App'
msiexec /i 'C:\released.msi' /qn "INSTALLDIR=$chosen" STARTWITHWINDOWS=0
expect_eq "released msiexec /i exit code" 0 "$MSIEXEC_CODE"
msiexec /i 'C:\quorlin.msi' /qn
expect_eq "upgrade from the released package exit code" 0 "$MSIEXEC_CODE"
expect_eq "Apps and Features entries after upgrading the released package" "$product_code" "$(entries)"
cmp -s "$drive_c/My Tools/Quorlin App/quorlin.exe" "$shipped" || fail "the upgrade left the chosen folder"
[ ! -e "$folder" ] || fail "the upgrade installed into $folder"
expect_eq "InstallLocation after the upgrade" "$chosen\\" \
    "$(reg_value "$uninstall\\$product_code" InstallLocation)"
expect_eq "Run entry after upgrading a package installed with STARTWITHWINDOWS=0" "" \
    "$(reg_value "$run_key" Quorlin)"
expect_eq "the list after upgrading the released package" "$list" "$(list_snapshot)"
# Only when asked: STARTWITHWINDOWS=1 puts the start back, INSTALLDIR moves the program.
msiexec /i 'C:\next.msi' /qn STARTWITHWINDOWS=1 'INSTALLDIR=C:\Moved\Quorlin\'
expect_eq "upgrade that moves the program exit code" 0 "$MSIEXEC_CODE"
[ -f "$drive_c/Moved/Quorlin/quorlin.exe" ] || fail "INSTALLDIR= did not move the program"
[ ! -e "$drive_c/My Tools/Quorlin App" ] || fail "the moved program's old folder is still there"
expect_eq "Run entry after an upgrade with STARTWITHWINDOWS=1" '"C:\Moved\Quorlin\quorlin.exe"' \
    "$(reg_value "$run_key" Quorlin)"
expect_eq "the list after moving the program" "$list" "$(list_snapshot)"
msiexec /x "{$next_code}" /qn
expect_eq "Apps and Features entries after removal" "" "$(entries)"
! has_key 'HKLM\Software\Quorlin' || fail "the shortcut's registry value is still there after removal"

echo "-- the kept symbols resolve a place in the program as the crash report does"
# The crash report's debugging library reads the symbols' file as a module of its own: the place
# must come out as it does from the program built with its symbols inside.
mkdir -p "$drive_c/symbols"
cp "$symbols" "$drive_c/symbols/"
cp build/win32/quorlin.exe "$drive_c/symbols/unstripped.exe"
run_at=$(i686-w64-mingw32-nm "$symbols" | awk '$3 == "__ZN7frmMain3RunEv" {print $1}')
image_base=$("$objdump" -p "$symbols" | awk '$1 == "ImageBase" {print $2}')
[ -n "$run_at" ] && [ -n "$image_base" ] || fail "no frmMain::Run in the symbols"
rva=$(printf '%x' $((0x${run_at:-0} - 0x${image_base:-0} + 4)))
probe place "C:\\symbols\\unstripped.exe" "$rva"
from_program=$PROBE_OUT
probe place "C:\\symbols\\$(basename "$symbols")" "$rva" || fail "no place from the symbols: $PROBE_OUT"
grep -q '^line .*frmMain\.cpp:[0-9]*$' <<<"$PROBE_OUT" || fail "no source line from the symbols: $PROBE_OUT"
expect_eq "the place from the kept symbols" "$from_program" "$PROBE_OUT"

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
