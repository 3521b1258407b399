#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, and stops the server afterwards.
# Xvfb chooses a free display number itself (-displayfd), so any number of these can start at once, from
# one test run or from two beside each other (xvfb-run -a races for the number).
#   RunUnderXvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail
dir=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
if ! read -r display <"$dir/display" || [ -z "$display" ]; then
    echo "RunUnderXvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi
DISPLAY=":$display" "$@"
