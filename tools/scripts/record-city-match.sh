#!/usr/bin/env bash
# Records a City match in a real window and writes it as tools/scripts/city-recorded-match.txt
# (and the window's report beside it), so the committed recording can be made again:
#
#   tools/scripts/record-city-match.sh [RECORDING.txt [REPORT.json]]
#
# Needs Xvfb and xdotool (Debian: apt-get install xvfb xdotool); they are for recording only,
# neither the build nor the tests need them. The game runs in a 640 x 360 window on a virtual
# display of its own with mesa's software OpenGL, a fresh data folder and no first-run guide;
# xdotool plays the match through the window as a player would: walks (W/A/S/D), jumps
# (Space), turns the look pad, opens the box and places three thugs and three soldiers with the
# place shot, takes the hammer and starts the fight, then the rifle and shoots a facade.
# While recording, the game steps 1/60 s a frame however slowly the software renderer draws;
# the driver's waits are wall time scaled by PACE (below), so each recording comes out a
# little different; its replays do not.
#
# Replay it headless and compare:
#   tools/run --headless --script tools/scripts/city-recorded-match.txt --data-dir /tmp/replay \
#       --report /tmp/replay.json && cmp /tmp/replay.json REPORT.json
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
recording=${1:-$root/tools/scripts/city-recorded-match.txt}
report=${2:-/tmp/city-recorded-match.json}
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || {
        echo "$0: needs $tool (apt-get install xvfb xdotool)" >&2
        exit 2
    }
done
BRICKFALL_JOBS=${BRICKFALL_JOBS:-4} "$root/tools/build" release brickfall > /dev/null

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2> /dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

width=640
height=360
"$root/build/release/app/brickfall" --scene City --data-dir "$work/data" --setting CityGuided=0 \
    --width $width --height $height --record "$recording" --report "$report" \
    > "$work/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name . 2> /dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "$0: the game's window did not open" >&2; cat "$work/game.log" >&2; exit 1; }

# The game steps 1/60 s a frame however slowly it draws, so the driver waits in game time:
# PACE wall seconds for each second of game (the software renderer draws the city at about
# eight frames a second: PACE 7.5; a faster machine wants less).
pace=${PACE:-7.5}
nap() { sleep "$(awk -v s="$1" -v p="$pace" 'BEGIN { print s * p }')"; }
# Points are given in the 1920 x 1080 canvas of the session scripts.
at() { xdotool mousemove --window "$window" $(($1 * width / 1920)) $(($2 * height / 1080)); }
click() {
    at "$1" "$2"
    nap 0.05
    xdotool mousedown 1
    nap 0.05
    xdotool mouseup 1
    nap 0.1
}
# A drag on the look pad from X Y by DX DY in ten steps.
look() {
    at "$1" "$2"
    xdotool mousedown 1
    for i in $(seq 10); do
        nap 0.03
        at $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10))
    done
    nap 0.05
    xdotool mouseup 1
    nap 0.05
}
hold() {
    xdotool keydown "$1"
    nap "$2"
    xdotool keyup "$1"
}
fire() { click 1690 790; }
box_entry() {  # TAB_Y ENTRY_X: open the box, pick the tab and the entry, close it
    click 430 162
    nap 0.2
    click 310 "$1"
    click "$2" 367
    click 1660 190
    nap 0.6
}

nap 8  # the city comes up over the loading screen
# A walk down the street and back, a jump, a look around.
hold w 2.5
hold a 0.6
hold d 0.6
xdotool key space
nap 1
hold s 1.2
look 1300 540 -120 0
look 1300 540 120 30
# Three thugs to the right, three soldiers to the left, each dropped by the place shot.
box_entry 400 630
look 1300 540 60 0
for _ in 1 2 3; do fire; nap 0.6; look 1300 540 20 0; done
box_entry 520 630
look 1300 540 -200 0
for _ in 1 2 3; do fire; nap 0.6; look 1300 540 -20 0; done
look 1300 540 100 -30
# The hammer starts the fight.
box_entry 880 1290
fire
nap 0.6
fire
nap 6
# The rifle at the buildings while they fight, a walk about, more shots.
box_entry 880 630
look 1300 540 300 0
for _ in $(seq 10); do fire; done
nap 6
hold w 1.5
hold d 0.8
xdotool key space
look 1300 540 -150 0
for _ in $(seq 10); do fire; done
nap 10
hold s 1.5
hold a 0.8
look 1300 540 -300 20
for _ in $(seq 10); do fire; done
nap 20  # the fight plays out
xdotool key space
nap 3
# SIGINT ends the recording as closing the window does: end marker and report written.
kill -INT "$game"
wait "$game" || { echo "$0: the game failed" >&2; cat "$work/game.log" >&2; exit 1; }
game=""
frames=$(tail -1 "$recording")
echo "recorded $recording ($frames), report $report"
