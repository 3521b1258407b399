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
    # The front end's tour: the legal notice, both logos and the splash; START opens the wheel on Brisko,
    # three turns up reach QUELLMAW, cross launches it; in QUELLMAW a coin-up START, a little play, then
    # the pause menu's EXIT GAME and YES hand back to the front end, which opens the wheel on QUELLMAW.
    # Seven turns down reach Vexaris, which TALMOR runs and leaves the same way; the wheel opens on it.
    # Eleven turns up reach Ferrond, and FERROND takes its turn; then, each the same way, five turns down
    # Ulthane (ULTHANE), five more Gridmoor (GRIDMOOR), three up Brisko (the T-11 module), one more
    # Krellos (KRELLOS) and eight more up Delvik (T-11 again); then eleven down Aldovan (ALD), three more
    # Ostrany (OSTRANY), three more Sollumbra (SOLLUMBRA), one more Sanguir (KELVISH) and thirteen up
    # Rivulo (RIVULO).
    # Each module joins the tour with a section of its own once it is built.
    cat > "$out/script" <<SCRIPT
[VOSH_FE#1]
${QVL_TOUR_START:-700} tap START
+40 tap UP
+20 tap UP
+20 tap UP
+30 tap CROSS
[QUELLMAW]
30 tap START
100 press LEFT
160 release LEFT
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#2]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[TALMOR]
30 tap START
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#3]
40 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+30 tap CROSS
[FERROND]
30 tap START
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#4]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[ULTHANE]
100 tap START
150 tap CROSS
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#5]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[GRIDMOOR]
250 tap START
300 press RIGHT
340 release RIGHT
400 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#6]
40 tap UP
+20 tap UP
+20 tap UP
+30 tap CROSS
[Brisko]
30 tap START
100 press LEFT
150 release LEFT
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#7]
40 tap UP
+30 tap CROSS
[KRELLOS]
150 press RIGHT
200 release RIGHT
250 tap START
400 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#8]
40 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+30 tap CROSS
[DELVIK]
30 tap START
100 press LEFT
150 release LEFT
250 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#9]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[ALD]
30 tap START
100 press LEFT
150 release LEFT
300 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#10]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[OSTRANY]
30 tap START
100 press LEFT
150 release LEFT
300 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#11]
40 tap DOWN
+20 tap DOWN
+20 tap DOWN
+30 tap CROSS
[SOLLUMBRA]
30 tap START
100 press LEFT
150 release LEFT
300 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#12]
40 tap DOWN
+30 tap CROSS
[KELVISH]
30 tap START
100 press LEFT
150 release LEFT
400 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
[VOSH_FE#13]
40 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+20 tap UP
+30 tap CROSS
[RIVULO]
30 tap START
100 press LEFT
150 release LEFT
300 tap SELECT
+20 tap DOWN
+20 tap DOWN
+20 tap CROSS
+20 tap DOWN
+20 tap CROSS
SCRIPT
    export QVL_SCRIPT="$out/script" QVL_FRAME_LIMIT=${QVL_TOUR_FRAMES:-900}
    export QVL_CAPTURE_FRAMES=${QVL_TOUR_CAPTURES:-60,200,250,450,650,730,800}
fi
status=0
"$start" || status=$?
frames=$(wc -l < "$out/frames.log" 2>/dev/null || echo 0)
presented=$(awk '$2 == 1' "$out/frames.log" 2>/dev/null | wc -l)
# The summary goes to the terminal and into the tour folder.
{
    echo "headless tour of $(basename "$start"): exit $status; the last module ran $frames vertical blanks, $presented presented frames"
    # The chain of modules the tour went through, and what each launch carried.
    grep -E '^(load exec|Selected Game|host: launch|Run: )' "$out/console.log" 2>/dev/null | sed 's/^/  /' || true
    echo "captures: $(ls "$out"/*.png 2>/dev/null | wc -l) PNG files in $out (MODULE[-runN]-VBLANK.png); console log: $out/console.log"
} | tee "$out/summary.txt"
exit $status
