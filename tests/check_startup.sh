#!/usr/bin/env bash
# Starts the real program in a window, waits for its main menu and asks it to quit. Run it under xvfb-run.
set -eu
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
source "$(dirname "$0")/start_game.sh"

# Without a display it says so and fails.
if DISPLAY='' SDL_VIDEODRIVER=x11 "$program" --data-dir "$data"; then exit 1; fi
grep -q 'No display is available' "$data/log.txt"

# Damaged content ends the start with a report in the log and in a window; where there is no display to show the
# window, it still ends at once.
copy=$(mktemp -d)
trap 'rm -rf "$data" "$copy"' EXIT
mkdir -p "$copy/share/veyrun"
cp "$program" "$copy/"
resources=$(dirname "$program")/share/veyrun
ln -s "$(realpath "$resources/assets")" "$copy/share/veyrun/assets"
cp -rL "$resources/content" "$copy/share/veyrun/content"
echo 'damaged = [' >>"$copy/share/veyrun/content/run.toml"
if DISPLAY='' SDL_VIDEODRIVER=x11 timeout 60 "$copy/$(basename "$program")" --data-dir "$copy/data"; then exit 1; fi
grep -q "The game's content is damaged" "$copy/data/log.txt"
grep -q 'The message could not be shown in a window' "$copy/data/log.txt"

start_to_main_menu
! grep -vE '^\[(info|warning)\]' "$data/log.txt"
