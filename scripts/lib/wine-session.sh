# Sourced by scripts/test and scripts/run: a Wine prefix and, where needed, a private Xvfb.
# wine_session_start sets WINEPREFIX and DISPLAY; wine_session_stop ends what it started
# (this prefix's wineserver, our Xvfb) and removes a throwaway prefix.
# WINE_SESSION_ARCH=win64 before wine_session_start makes a 64-bit prefix (default win32).

WINE_SESSION_XVFB_PID=""
WINE_SESSION_PREFIX=""
WINE_SESSION_THROWAWAY=""

# Debian puts the 64-bit loader beside the 32-bit one but not on PATH; plain `wine` is the
# 32-bit loader, so `wine reg` is the 32-bit reg.exe even in a 64-bit prefix.
WINE_SESSION_WINE64=/usr/lib/wine/wine64

wine_session_env() {
    export WINEARCH=${WINE_SESSION_ARCH:-win32}
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Starts Xvfb on the first free display number and exports DISPLAY.
wine_session_start_xvfb() {
    local n i
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    WINE_SESSION_XVFB_PID=$!
    export DISPLAY=":$n"
    for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
    done
}

# A new prefix does not load Wine's own TrueType fonts (Marlett draws the caption buttons, and
# Tahoma, MS Sans Serif and Wingdings would otherwise be substitutes) until they are in its
# Fonts folder. Copies only what is missing, so a kept prefix gets them once.
wine_session_install_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    mkdir -p "$fonts"
    for font in /usr/share/wine/fonts/*.ttf; do
        [ -e "$font" ] || continue
        [ -e "$fonts/$(basename "$font")" ] || cp "$font" "$fonts/"
    done
}

# wine_session_start [PREFIX]: without PREFIX a throwaway one in /tmp, on a private display.
wine_session_start() {
    wine_session_env
    if [ -n "${1:-}" ]; then
        WINE_SESSION_PREFIX=$1
    else
        WINE_SESSION_PREFIX=$(mktemp -d /tmp/quorlin-wine.XXXXXX)
        WINE_SESSION_THROWAWAY=1
    fi
    [ -n "$WINE_SESSION_THROWAWAY" ] || [ -z "${DISPLAY:-}" ] && wine_session_start_xvfb
    export WINEPREFIX="$WINE_SESSION_PREFIX"

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        if [ "$WINEARCH" = win64 ]; then
            "$WINE_SESSION_WINE64" wineboot --init </dev/null >/dev/null 2>&1
        else
            wineboot --init </dev/null >/dev/null 2>&1
        fi
    fi
    wine_session_install_fonts
    # With no window manager (our own Xvfb), Wine waits about 2 s on every hide of a top-level
    # window unless it manages the windows itself; on a real desktop the window manager does.
    local managed=Y
    [ -n "$WINE_SESSION_XVFB_PID" ] && managed=N
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d $managed /f </dev/null >/dev/null 2>&1
    # In a test prefix a process that crashes ends at once, and its test fails, instead of
    # waiting behind Wine's crash dialog until the test's time runs out.
    if [ -n "$WINE_SESSION_THROWAWAY" ]; then
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
    fi
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    # Start Wine's background services now, with their output discarded, so that no test's
    # output pipe is inherited by them.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
    if [ -n "$WINE_SESSION_PREFIX" ]; then
        WINEPREFIX="$WINE_SESSION_PREFIX" wineserver -k </dev/null >/dev/null 2>&1 || true
        WINEPREFIX="$WINE_SESSION_PREFIX" wineserver -w </dev/null >/dev/null 2>&1 || true
        [ -n "$WINE_SESSION_THROWAWAY" ] && rm -rf "$WINE_SESSION_PREFIX"
        WINE_SESSION_PREFIX=""
    fi
    if [ -n "$WINE_SESSION_XVFB_PID" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        WINE_SESSION_XVFB_PID=""
    fi
}
