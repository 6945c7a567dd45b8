#!/usr/bin/env bash
# Runs a test program on an X server of its own under openbox: Xvfb on a free display at
# 1366 x 768, openbox on it, the program on Qt's xcb platform, bounded in time; the server and
# the window manager are stopped whatever happens. Exits 77 (skipped) where Xvfb or openbox
# is not installed.
#   under_openbox.sh PROGRAM [ARGS...]
set -u

for tool in Xvfb openbox timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/test installs it)"
        exit 77
    fi
done

work="$(mktemp -d)"
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# openbox with its own home, so that no settings of the account reach it; the test waits
# until it manages the screen.
mkdir -p "$work/home"
HOME="$work/home" openbox >"$work/openbox.log" 2>&1 &
wm=$!

export QT_QPA_PLATFORM=xcb
timeout -k 5 150 "$@"
status=$?
[ "$status" -eq 124 ] && echo "the test program did not end within 150 s"
exit "$status"
