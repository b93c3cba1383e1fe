#!/usr/bin/env bash
# Memory of the game over a long session of play, headless: starts the game on the offscreen video driver and the
# dummy audio driver with a fresh home, gives the title's consent, then keeps pressing keys through DUN_INPUT_FILE
# (Ok through the new game and its dialogues, then a cycle on the map: a squad moves beside a raider and attacks it,
# the phase ends, the computer's squads attack) and reads the resident set once the first map is reached and then
# every SAMPLE_SECONDS for PLAY_SECONDS.
#
#   tools/play-footprint.sh GAME DATA_DIR [PLAY_SECONDS] [SAMPLE_SECONDS]
#
# GAME is the game program (build/release/game/dun), DATA_DIR the content it reads (the demo set). PLAY_SECONDS
# defaults to 1800 (30 minutes of play), SAMPLE_SECONDS to 60. Frames are paced as in play. Prints one line per
# sample and a closing line:
#   t_s=.. rss_mb=.. anon_mb=.. state=.. battles=..
#   map_rss_mb=.. end_rss_mb=.. peak_rss_mb=.. growth_mb=.. second_half_growth_mb=.. maps_entered=.. title_visits=..
#   battles=.. player_battles=..
# map_rss is the resident set on the first map's first frame pass after its load, end_rss the last sample, growth their
# difference, second_half_growth the last sample against the one at half time (a leak grows both; a cache that fills
# once grows only the first); maps_entered counts the map loop's entries, title_visits the title's (a stage clear
# goes back to it and the key cycle starts another game). MB are 10^6 bytes. The first map is waited for at most
# 600 s; the program ending early is told on standard error with its last lines and exit status 1. battles counts the
# battles started on the map (the debug log's MAP BATTLE lines), player_battles those of the player's attacks.
# FOOTPRINT_LOG, when set, names the file that keeps the debug log.
set -euo pipefail
game=${1:?game program}
data=${2:?data folder}
play=${3:-1800}
sample=${4:-60}

work=$(mktemp -d)
log=${FOOTPRINT_LOG:-$work/log}
keys="$work/keys"
cleanup() {
  if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
: > "$keys"

env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DUN_DATA_DIR="$data" DUN_DEBUG_LOG=1 DUN_LANGUAGE=english \
  DUN_INPUT_FILE="$keys" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home" "$game" </dev/null >/dev/null \
  2>"$log" &
pid=$!

alive() {
  kill -0 "$pid" 2>/dev/null && return 0
  echo "the game ended:" >&2
  grep -v '^TITLE EFFECT' "$log" | tail -8 >&2
  exit 1
}
kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
mb() { echo "$1 * 1.024 / 1000" | bc -l; }
state() { grep '^MAIN SEQUENCE STATE' "$log" | tail -1 | awk '{ print $4 }'; }
press() { printf '%s\n' "$@" >> "$keys"; }
battles() { grep -c '^MAP BATTLE ' "$log" || true; }

# The key cycle, a key every quarter second (each is held five frames and the next read after its release): Cancel
# backs out of whatever is open; Next goes to a player's squad, Ok opens its menu and takes Move, four cells to the
# east are chosen, Ok takes the first command (Attack beside a raider), the first weapon, Next the first target and
# Ok the battle through its preparation window (the simplified display), Ok through the results; then Cancel, the
# cursor up to the map's corner, Ok opens the map menu, ends the phase and confirms, and Ok answers the computer's
# attacks (their defence windows) and the notices. A cycle that misses a step (no raider in reach, a cell taken)
# ends the phase all the same; the raiders come nearer every computer phase.
cycle=(Escape Escape Escape E Return Return Right Down Right Down Return Return Return E Return Return Return Return
       Return Escape Escape Escape Up Up Up Up Up Up Up Up Up Up Up Up Return Return Return Return Return Return Return
       Return Return Return)
next=0

# The consent screen is answered once it takes input and its page has been drawn; the menu is opened by any key.
for ((i = 0; i < 3000; ++i)); do
  alive
  grep -q '^TITLE MENU 4' "$log" && break
  title=$(grep '^TITLE ' "$log" | grep -v '^TITLE EFFECT' | tail -1 || true)
  if [[ "$title" == "TITLE CONSENT INPUT" ]] && grep -q '^CONSENT PAGE PIXELS' "$log"; then
    press Return
    sleep 1.5
  elif [[ "$title" == "TITLE MENU 1" ]]; then
    press Space
    sleep 0.5
  fi
  sleep 0.2
done
grep -q '^TITLE MENU 4' "$log" || { echo "the title menu did not open within 600 s" >&2; exit 1; }

# On to the first map: Ok through the new game and the opening dialogues, the protagonist entry by its own keys.
start=$(date +%s)
until grep -q '^MAIN SEQUENCE STATE 58 ' "$log"; do
  alive
  (( $(date +%s) - start < 600 )) || { echo "no map within 600 s; last state $(state)" >&2; exit 1; }
  # The protagonist entry: Ok takes the protagonist under the cursor; on the name page Up goes from the first item
  # round to "game start", which Ok then chooses.
  if [[ "$(state)" == 57 ]]; then
    press Return Up Return
    sleep 1.5
  else
    press Return
    sleep 0.3
  fi
done
map_rss=$(kb VmRSS)

# The session: the key cycle, a sample every SAMPLE_SECONDS.
begin=$(date +%s)
half_rss=""
last_rss=$map_rss
peak=0
while :; do
  now=$(( $(date +%s) - begin ))
  (( now >= play )) && break
  for ((k = 0; k < sample * 4; ++k)); do
    alive
    press "${cycle[next]}"
    next=$(( (next + 1) % ${#cycle[@]} ))
    sleep 0.25
  done
  alive
  now=$(( $(date +%s) - begin ))
  last_rss=$(kb VmRSS)
  if [[ -z "$half_rss" ]] && (( now * 2 >= play )); then half_rss=$last_rss; fi
  printf 't_s=%d rss_mb=%.1f anon_mb=%.1f state=%s battles=%d\n' "$now" "$(mb "$last_rss")" "$(mb "$(kb RssAnon)")" "$(state)" \
    "$(battles)"
done
peak=$(kb VmHWM)
[[ -n "$half_rss" ]] || half_rss=$map_rss
printf 'map_rss_mb=%.1f end_rss_mb=%.1f peak_rss_mb=%.1f growth_mb=%.1f second_half_growth_mb=%.1f maps_entered=%d title_visits=%d battles=%d player_battles=%d\n' \
  "$(mb "$map_rss")" "$(mb "$last_rss")" "$(mb "$peak")" "$(mb $((last_rss - map_rss)))" \
  "$(mb $((last_rss - half_rss)))" "$(grep -c '^MAIN SEQUENCE STATE 58 ' "$log")" \
  "$(grep -c '^MAIN SEQUENCE STATE 37 ' "$log")" "$(battles)" "$(grep -c '^MAP BATTLE PLAYER ' "$log" || true)"
