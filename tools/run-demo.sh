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
    # From there each stop below turns the wheel to the next game, plays a little and leaves the same way.
    # Each game starts as it needs (START at 30 for most), moves between 330 and 380 and opens the pause
    # menu at 440: the slowest board, FERROND, shows its title about 240 vertical blanks after its start,
    # so the captures at 320, 400 and 480 show every board's title, its moved sprite and the pause menu.
    # The front end's later runs rest on the wheel until 340 (captured at 320) before they turn it.
    turns() { # DIRECTION COUNT: turn the wheel, then cross launches the game under the cursor
        local i
        echo "340 tap $1"
        for ((i = 1; i < $2; i++)); do echo "+20 tap $1"; done
        echo "+30 tap CROSS"
    }
    visit() { # MODULE EXIT PLAY: the module's section, its play (';' between lines), the exit at frame EXIT
        echo "[$1]"
        tr ';' '\n' <<<"$3"
        printf '%s tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n' "$2"
    }
    {
        printf '[VOSH_FE#1]\n%s tap START\n+40 tap UP\n+20 tap UP\n+20 tap UP\n+30 tap CROSS\n' "${QVL_TOUR_START:-700}"
        visit QUELLMAW 440 "30 tap START;330 press LEFT;380 release LEFT"
        run=2
        # direction, turns, module, exit frame, play
        while read -r direction count module exit play; do
            echo "[VOSH_FE#$run]"
            turns "$direction" "$count"
            visit "$module" "$exit" "$play"
            run=$((run + 1))
        done <<'STOPS'
DOWN 7 TALMOR 440 30 tap START;330 press LEFT;380 release LEFT
UP 11 FERROND 440 30 tap START;330 press LEFT;380 release LEFT
DOWN 5 ULTHANE 440 100 tap START;150 tap CROSS;330 press LEFT;380 release LEFT
DOWN 5 GRIDMOOR 440 250 tap START;330 press RIGHT;380 release RIGHT
UP 3 Brisko 440 30 tap START;330 press LEFT;380 release LEFT
UP 1 KRELLOS 440 250 tap START;330 press RIGHT;380 release RIGHT
UP 8 DELVIK 440 30 tap START;330 press LEFT;380 release LEFT
DOWN 11 ALD 440 30 tap START;330 press LEFT;380 release LEFT
DOWN 3 OSTRANY 440 30 tap START;330 press LEFT;380 release LEFT
DOWN 2 QUIB 440 30 tap START;60 tap CROSS;330 press LEFT;380 release LEFT
DOWN 1 SOLLUMBRA 440 30 tap START;330 press LEFT;380 release LEFT
DOWN 1 KELVISH 440 30 tap START;330 press LEFT;380 release LEFT
UP 13 RIVULO 440 30 tap START;330 press LEFT;380 release LEFT
STOPS
    } >"$out/script"
    export QVL_SCRIPT="$out/script" QVL_FRAME_LIMIT=${QVL_TOUR_FRAMES:-900}
    export QVL_CAPTURE_FRAMES=${QVL_TOUR_CAPTURES:-320,400,480,650,730,800}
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
    # All captures in one picture, in the order they were taken, each with its name.
    sheet="$build/tools/qvl_contact_sheet"
    mapfile -t shots < <(ls -tr "$out"/*.png 2>/dev/null)
    if [ -x "$sheet" ] && [ "${#shots[@]}" -gt 0 ] && "$sheet" "$out/contact-sheet.png" "${shots[@]}"; then
        echo "contact sheet: $out/contact-sheet.png"
    fi
} | tee "$out/summary.txt"
exit $status
