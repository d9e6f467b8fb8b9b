#!/usr/bin/env bash
# Starts the real program with a full screen stored that no window manager is there to give, twice. Run it under
# xvfb-run on a 1920x1080 screen.
set -eu
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
source "$(dirname "$0")/start_game.sh"

printf "ResX = '1600'\nResY = '900'\nScreenMode = '0'\n" >"$data/preferences.toml"
start_to_main_menu
grep -q 'Could not fill the screen: the window stayed 1600x900' "$data/log.txt"
grep -q "ScreenMode = '2'" "$data/preferences.toml"

# The window that worked is what opens next time.
start_to_main_menu
! grep -q 'Could not fill the screen' "$data/log.txt"
