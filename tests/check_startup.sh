#!/usr/bin/env bash
# Starts the real program in a window, waits for its main menu and asks it to quit. Run it under xvfb-run.
set -eu
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Without a display it says so and fails.
if DISPLAY='' SDL_VIDEODRIVER=x11 "$program" --data-dir "$data"; then exit 1; fi
grep -q 'No display is available' "$data/log.txt"

(cd / && exec "$program" --data-dir "$data") &
game=$!
for _ in $(seq 600); do
    if grep -qs 'Opened MainMenu' "$data/log.txt" || ! kill -0 $game; then break; fi
    sleep 0.1
done
kill -TERM $game
wait $game

grep -q 'Opened MainMenu' "$data/log.txt"
! grep -vE '^\[(info|warning)\]' "$data/log.txt"
