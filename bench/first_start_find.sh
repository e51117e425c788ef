#!/usr/bin/env bash
# The first start with the find index, measured on install trees as a coder meets it. For each
# PREFIX (made by `cmake --install BUILD --prefix PREFIX`; give the trees of two builds to compare
# them in one run), in fresh HOME and XDG folders every time:
#   - first find: `tabulon-cli find heart attack`, its wall time and peak resident memory
#     (/usr/bin/time -v, "Maximum resident set size");
#   - first start to a usable Find window: Tabulon on a virtual screen (Xvfb), its "Find Code"
#     link clicked as soon as the main window shows, "heart attack" typed as soon as the Find
#     window takes keys (at once, or once a "Sorting data, please wait" box over it has gone),
#     until the list shows the results; seconds from the start of the program, with the time the
#     main window and the Find window took to show;
# each the median of RUNS runs. With -b BUILD_DIR, the build step that makes the find index
# (tabulon-find-index) is run again into a scratch folder and its own report printed.
#
#   bench/first_start_find.sh [-r RUNS] [-b BUILD_DIR] PREFIX...
#
# Needs Xvfb, xdotool and ImageMagick's import (scripts/setup.sh installs them). Figures move
# with the load of the machine: compare prefixes within one run.
set -euo pipefail

runs=5
build=""
while getopts "r:b:" option; do
    case $option in
        r) runs=$OPTARG ;;
        b) build=$OPTARG ;;
        *) echo "usage: $0 [-r RUNS] [-b BUILD_DIR] PREFIX..." >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r RUNS] [-b BUILD_DIR] PREFIX..." >&2; exit 2; }

scratch=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc -l | xargs printf '%.2f'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Fresh HOME and XDG folders for one run, exported.
fresh_home() {
    rm -rf "$scratch/home"
    mkdir -p "$scratch/home"
    export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/.cache XDG_CONFIG_HOME=$scratch/home/.config \
        XDG_DATA_HOME=$scratch/home/.local/share
    unset ProgramData AppData
}

# A virtual screen of its own: Xvfb picks a free display number itself and writes it once it
# takes connections, so that two runs at once never share (or end) each other's screen.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do
        if [ -s "$scratch/display" ]; then
            export DISPLAY=:$(tr -dc 0-9 <"$scratch/display")
            return 0
        fi
        sleep 0.05
    done
    echo "Xvfb did not start" >&2
    exit 1
}

# The visible windows of the program APP named as its windows are.
visible() { xdotool search --all --onlyvisible --pid "$app" --name 'Provided by Quorvane' 2>/dev/null || true; }
# True while the program shows its "Sorting data, please wait" box (327 x 47, no title).
waiting_box() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 327x47' && return 0
    done
    return 1
}
# The mean brightness of the list's first row in window W: 1 while the list is empty; the first
# result is shown selected.
first_row() { import -window "$1" -crop 1100x10+20+124 +repage -format '%[fx:mean]' info: 2>/dev/null || echo 1; }

# One first start of PREFIX's Tabulon: prints "main find usable" in seconds from its start.
first_start() {
    local prefix=$1 t0 main find="" t_main t_find deadline
    fresh_home
    t0=$(now)
    "$prefix/bin/Tabulon" >/dev/null 2>"$scratch/tabulon.err" &
    app=$!
    deadline=$(echo "$t0 + 120" | bc -l)
    until main=$(visible) && [ -n "$main" ]; do
        if ! kill -0 "$app" 2>/dev/null; then
            echo "Tabulon of $prefix ended before its window:" >&2
            cat "$scratch/tabulon.err" >&2
            return 1
        fi
        (($(echo "$(now) > $deadline" | bc -l))) && { echo "no main window after 120 s" >&2; return 1; }
        sleep 0.02
    done
    t_main=$(since "$t0")
    # The "Find Code" link (Main.ui: 880,401 100x20), clicked again only when after a second
    # neither the Find window nor a waiting box came of it (the click came before the window took
    # clicks). A window that waits for the index before it shows puts up the box alone meanwhile.
    local clicked seen_box=0
    xdotool mousemove --window "$main" 930 411 click 1
    clicked=$(now)
    while :; do
        find=$(visible | grep -vx "$main" | head -n 1 || true)
        [ -n "$find" ] && break
        waiting_box && seen_box=1
        if ((seen_box == 0)) && (($(echo "$(now) - $clicked > 1" | bc -l))); then
            xdotool mousemove --window "$main" 930 411 click 1
            clicked=$(now)
        fi
        (($(echo "$(now) > $deadline" | bc -l))) && { echo "no Find window after 120 s" >&2; break; }
        sleep 0.02
    done
    t_find=$(since "$t0")
    # A box that takes the keys shows within the same turn of the window's event loop.
    sleep 0.2
    while waiting_box; do
        sleep 0.05
        (($(echo "$(now) > $deadline" | bc -l))) && break
    done
    xdotool windowfocus --sync "$find" 2>/dev/null || true
    xdotool type --delay 5 'heart attack'
    while [ "$(first_row "$find")" = 1 ]; do
        sleep 0.02
        (($(echo "$(now) > $deadline" | bc -l))) && { echo "no results after 120 s" >&2; break; }
    done
    echo "$t_main $t_find $(since "$t0")"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null || true
    app=""
}

# One first `tabulon-cli find heart attack` of PREFIX: prints "seconds peak_kb".
first_find() {
    local prefix=$1
    fresh_home
    /usr/bin/time -v "$prefix/bin/tabulon-cli" find heart attack 2>"$scratch/time" >/dev/null || true
    awk -F': ' '/Elapsed \(wall clock\)/ { split($2, t, ":"); s = t[1] * 60 + t[2] }
                /Maximum resident set size/ { kb = $2 }
                END { print s, kb }' "$scratch/time"
}

echo "machine load before the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
if [ -n "$build" ]; then
    echo "build step (tabulon-find-index of $build):"
    "$build/program/cli/tabulon-find-index" "$scratch/prebuilt"
    echo
fi

start_xvfb
printf '%-34s %9s %11s %9s %9s %12s %9s\n' "install tree (median of $runs)" "find s" "find MiB" \
    "main s" "Find s" "usable s" "prebuilt"
for prefix in "$@"; do
    prefix=$(cd "$prefix" && pwd)
    finds=() peaks=() mains=() windows=() usable=()
    for _ in $(seq "$runs"); do
        read -r s kb < <(first_find "$prefix")
        finds+=("$s") peaks+=("$kb")
        read -r m f u < <(first_start "$prefix")
        mains+=("$m") windows+=("$f") usable+=("$u")
    done
    prebuilt=no
    compgen -G "$prefix/share/tabulon/find/index-*" >/dev/null && prebuilt=yes
    printf '%-34s %9s %11s %9s %9s %12s %9s\n' "$prefix" \
        "$(printf '%s\n' "${finds[@]}" | median)" \
        "$(printf '%s\n' "${peaks[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')" \
        "$(printf '%s\n' "${mains[@]}" | median)" \
        "$(printf '%s\n' "${windows[@]}" | median)" \
        "$(printf '%s\n' "${usable[@]}" | median)" "$prebuilt"
done
