#!/usr/bin/env bash
# scripts/run on a machine without a display: the program on a virtual display that is served
# to this machine only. Checks that the VNC port answers with the protocol's greeting, asks for
# a password and listens on the loopback address alone, that headless Chromium shows the main
# window through the printed noVNC address, and that ending the run ends everything it started.
# Screenshots: build/artifacts/served-display-{x,browser}.png.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

work=$(mktemp -d /tmp/quorlin-served.XXXXXX)
artifacts=${QUORLIN_ARTIFACTS:-$root/build/artifacts}
mkdir -p "$artifacts"
run_pid=""
failed=0
fail() { echo "served display: FAILED: $*" >&2; failed=1; }

# Waits up to $1 tenths of a second (a fast machine's wait, stretched by the test time factor
# on a slow or busy one) for the command after it to succeed.
factor=${QUORLIN_TEST_TIME_FACTOR:-1}
within() {
    local tenths=$(($1 * factor)) i
    shift
    for i in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
gone() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

end_run() {
    [ -n "$run_pid" ] || return 0
    kill -TERM "$run_pid" 2>/dev/null
    within 300 gone "$run_pid" || fail "scripts/run did not end on SIGTERM"
    wait "$run_pid" 2>/dev/null
    run_pid=""
}
cleanup() {
    end_run
    rm -rf "$work"
}
trap cleanup EXIT

# A list of one entry, so that the main window shows rather than the first-use question.
(
    unset DISPLAY
    . scripts/lib/wine-session.sh
    wine_session_start "$work/prefix"
    wine reg add 'HKLM\SOFTWARE\Torvane\AppInfo' /v mdbCount /d 1 /f /reg:32
    wine reg add 'HKLM\SOFTWARE\Torvane\FilePaths\mdb0' /v Name /d 'C:\db\orders.mdb' /f /reg:32
    wine reg add 'HKLM\SOFTWARE\Torvane\FilePaths\mdb0' /v Desc /d Orders /f /reg:32
    wine_session_stop
) </dev/null >/dev/null 2>&1

env -u DISPLAY QUORLIN_WINEPREFIX="$work/prefix" QUORLIN_RUN_READY="$work/ready" \
    bash scripts/run </dev/null >"$work/run.log" 2>&1 &
run_pid=$!
ready_or_ended() { [ -f "$work/ready" ] || gone "$run_pid"; }
within 1200 ready_or_ended
if [ ! -f "$work/ready" ]; then
    fail "scripts/run did not report its addresses"
    cat "$work/run.log" >&2
    exit 1
fi
setting() { sed -n "s/^$1=//p" "$work/ready"; }
vnc=$(setting vnc) password=$(setting password) web=$(setting web) display=$(setting display)
pids=$(setting pids)
vnc_port=${vnc##*:}
echo "served display: VNC $vnc, browser $web, display $display"
grep -qF "$web" "$work/run.log" || fail "the browser address was not printed"
grep -q '^Screenshot: ' "$work/run.log" || fail "no screenshot of the virtual display was saved"
[[ $vnc == 127.0.0.1:59[0-9][0-9] ]] || fail "VNC address $vnc"
[[ $password =~ ^[A-Za-z0-9]{8}$ ]] || fail "VNC password \"$password\""
[[ $web == "http://127.0.0.1:"*"/vnc.html?autoconnect=true#password=$password" ]] \
    || fail "browser address $web"

# The greeting of the protocol, "RFB 003.00x\n" (12 bytes); after the client's own version the
# server lists its security types (a count, then one byte each): VNC password (2), not none (1).
timeout 5 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    head -c 12 <&3 >"$2/greeting"
    printf "RFB 003.008\n" >&3
    count=$(head -c 1 <&3 | od -An -tu1)
    head -c "$count" <&3 | od -An -tu1 >"$2/security"' _ "$vnc_port" "$work"
greeting=$(od -An -c "$work/greeting" | tr -s ' ')
LC_ALL=C grep -qxE 'RFB 003\.00[0-9]' "$work/greeting" && [ "$(wc -c <"$work/greeting")" -eq 12 ] \
    || fail "VNC greeting:$greeting"
security=" $(tr -s ' \n' ' ' <"$work/security" 2>/dev/null) "
[[ $security == *" 2 "* && $security != *" 1 "* ]] || fail "VNC security types:$security"
echo "served display: VNC greeting \"$(head -c 11 "$work/greeting")\", security types" $security

# Every socket listening on the VNC port is bound to 127.0.0.1 or ::1 (kernel's hex notation).
listeners=$(awk -v port="$(printf '%04X' "$vnc_port")" \
    '$4 == "0A" { split($2, a, ":"); if (a[2] == port) print a[1] }' /proc/net/tcp /proc/net/tcp6)
[ -n "$listeners" ] || fail "nothing listens on port $vnc_port"
for address in $listeners; do
    case $address in
    0100007F | 00000000000000000000000001000000) ;;
    *) fail "port $vnc_port listens on $address, not only on the loopback address" ;;
    esac
done

# The main window on the virtual display, and the same region of the page in the browser.
eval "$(DISPLAY=$display xdotool search --onlyvisible --name '^Quorlin$' getwindowgeometry --shell \
    2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
if [ -z "${WIDTH:-}" ]; then
    fail "no main window on $display"
    exit 1
fi
region="${WIDTH}x${HEIGHT}+$X+$Y"
import -display "$display" -window root "$work/x.png"
cp "$work/x.png" "$artifacts/served-display-x.png"
if corner=$(timeout $((60 * factor)) python3 tests/run/novnc_screenshot.py "$web" "$work/browser.png" \
    $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) $((30 * factor))); then
    cp "$work/browser.png" "$artifacts/served-display-browser.png"
    read -r left top <<<"$corner"
    convert "$work/x.png" -crop "$region" +repage "$work/x-window.png"
    convert "$work/browser.png" -crop "${WIDTH}x${HEIGHT}+$((left + X))+$((top + Y))" +repage \
        "$work/browser-window.png"
    # The picture is compressed on its way, so colours may drift a little; a page that does not
    # show the window differs in nearly every pixel.
    differing=$(compare -metric AE -fuzz 15% "$work/x-window.png" "$work/browser-window.png" \
        null: 2>&1 >/dev/null)
    differing=${differing%%[^0-9]*}
    echo "served display: $differing of $((WIDTH * HEIGHT)) pixels of the window differ in the browser"
    [ -n "$differing" ] && [ "$differing" -le $((WIDTH * HEIGHT / 50)) ] \
        || fail "the browser does not show the main window ($differing pixels differ)"
else
    fail "the browser did not show the served display"
fi

end_run
for pid in $pids; do
    gone "$pid" || fail "process $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline")) outlived the run"
done

[ $failed -eq 0 ] && echo "served display: passed"
exit $failed
