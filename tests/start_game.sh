# Shared by the checks that start the real program. Sourced, with `program` and `data` set.

# Starts the program on the data folder, waits for its main menu and asks it to quit; fails unless the menu opened.
start_to_main_menu() {
    rm -f "$data/log.txt"
    (cd / && exec "$program" --data-dir "$data") &
    local game=$!
    for _ in $(seq 600); do
        if grep -qs 'Opened MainMenu' "$data/log.txt" || ! kill -0 $game; then break; fi
        sleep 0.1
    done
    kill -TERM $game
    wait $game
    grep -q 'Opened MainMenu' "$data/log.txt"
}
