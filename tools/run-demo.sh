#!/usr/bin/env bash
# Runs the front end on the generated demo disc: windowed when a display is there, otherwise a headless
# tour that writes PNG captures and a summary.
set -euo pipefail
build=${1:?usage: run-demo.sh BUILD_DIR}
bin="$build/bin"
disc=${QVL_DISC_ROOT:-$build/disc}
export QVL_DISC_ROOT="$disc"
start="$bin/VOSH_FE"
[ -x "$start" ] || start="$bin/QVLTEST" # until the front end is built
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QVL_HEADLESS:-0}" != 1 ]; then
    exec "$start"
fi
out=${QVL_TOUR_DIR:-$build/tour}
rm -rf "$out" && mkdir -p "$out"
export QVL_HEADLESS=1 QVL_FRAME_LIMIT=${QVL_FRAME_LIMIT:-600} QVL_CAPTURE_DIR="$out"
export QVL_CAPTURE_FRAMES=${QVL_CAPTURE_FRAMES:-60,300,600} QVL_FRAME_LOG="$out/frames.log" QVL_LOG="$out/console.log"
if [ "$(basename "$start")" = VOSH_FE ]; then
    # The front end's tour: the legal notice, both logos and the splash, then START on the splash.
    printf '[VOSH_FE]\n%s tap START\n' "${QVL_TOUR_START:-700}" > "$out/script"
    export QVL_SCRIPT="$out/script" QVL_FRAME_LIMIT=${QVL_TOUR_FRAMES:-760}
    export QVL_CAPTURE_FRAMES=${QVL_TOUR_CAPTURES:-60,250,450,650,690,730}
fi
status=0
"$start" || status=$?
frames=$(wc -l < "$out/frames.log" 2>/dev/null || echo 0)
presented=$(awk '$2 == 1' "$out/frames.log" 2>/dev/null | wc -l)
echo "headless tour of $(basename "$start"): exit $status, $frames vertical blanks, $presented presented frames"
echo "captures: $(ls "$out"/*.png 2>/dev/null | wc -l) PNG files in $out; console log: $out/console.log"
exit $status
