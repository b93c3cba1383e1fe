#!/usr/bin/env bash
# Memory of the game over a long session of play, headless: starts the game on the offscreen video driver and the
# dummy audio driver with a fresh home, in lockstep with its key file (DUN_INPUT_FILE, DUN_LOCKSTEP=1: a frame that
# finds no further key waits for one and tells the screens' probe line), frames paced as in play, and plays the first
# map as a player would, reading the probe before each key: the title's consent, New Game, the opening's talks and
# the sortie by Ok; on the map, each player phase the lead squad moves beside the nearest raider and attacks it, then
# the phase ends from the map menu and the computer's squads attack (a defence window seen is started by Start). The
# battles the player prepares alternate between the simplified display and the animated battle scene, switched with
# the preparation window's scene button (two rows down) as a player switches them; the setting carries over to the
# computer's attacks that follow, and the scene plays to its end. The lead squad shot down is the game over, and the
# stage starts again from its sortie; a cleared map goes on to the intermission, where a soft reset (F10) leads back
# to the title and another new game. The resident set is read once the first map is reached and then every
# SAMPLE_SECONDS for PLAY_SECONDS.
#
#   tools/play-footprint.sh GAME DATA_DIR [PLAY_SECONDS] [SAMPLE_SECONDS]
#
# GAME is the game program (build/release/game/dun), DATA_DIR the content it reads (the demo set). PLAY_SECONDS
# defaults to 1800 (30 minutes of play), SAMPLE_SECONDS to 60. Prints one line per sample and a closing line:
#   t_s=.. rss_mb=.. anon_mb=.. state=.. turn=.. battles=.. animated=..
#   map_rss_mb=.. end_rss_mb=.. peak_rss_mb=.. growth_mb=.. second_half_growth_mb=.. maps_entered=.. title_visits=..
#   battles=.. player_battles=.. animated_battles=.. simplified_battles=.. first_half_battles=.. second_half_battles=..
# map_rss is the resident set on the first map's first frame pass after its load, end_rss the last sample, growth their
# difference, second_half_growth the last sample against the one at half time (a leak grows both; a cache that fills
# once grows only the first); maps_entered counts the map loop's entries from a stage's load (not its returns from the
# battle scene), title_visits the title's. MB are 10^6 bytes.
# battles counts the battles started on the map (the debug log's MAP BATTLE lines), player_battles those of the
# player's attacks, animated_battles and simplified_battles those by display (a map weapon's counts in neither), the
# halves those started before and after half time. The first map is waited for at most 600 s; the program ending
# early, or waiting on no key for 120 s, is told on standard error with its last lines and exit status 1.
# FOOTPRINT_LOG, when set, names the file that keeps the debug log; FOOTPRINT_TRACE=1 prints each probe the player
# acts on to standard error.
set -euo pipefail
game=${1:?game program}
data=${2:?data folder}
play=${3:-1800}
sample=${4:-60}

work=$(mktemp -d)
log=${FOOTPRINT_LOG:-$work/log}
keys="$work/keys"
# The game is asked to quit (a lockstep frame that waits for a key takes the request too); one that is still there
# after ten seconds is killed.
cleanup() {
  local n
  if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for ((n = 0; n < 100; ++n)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
: > "$keys"
: > "$log"

env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DUN_DATA_DIR="$data" DUN_DEBUG_LOG=1 DUN_LANGUAGE=english \
  DUN_INPUT_FILE="$keys" DUN_LOCKSTEP=1 XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home" "$game" </dev/null \
  >/dev/null 2>"$log" &
pid=$!
exec 3<"$log"

fail() {
  echo "$1:" >&2
  grep -v '^TITLE EFFECT\|^MAIN SEQUENCE$' "$log" | tail -8 >&2
  exit 1
}
kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
mb() { echo "$1 * 1.024 / 1000" | bc -l; }
count() { grep -c "$1" "$log" || true; }
# The map loop's entries that do not come back from the battle scene's end (state 75).
maps_entered() {
  awk '/^MAIN SEQUENCE STATE / { if ($4 == 58 && previous != 75) ++n; previous = $4 } END { print n + 0 }' "$log"
}

# The game's trace read on to its next wait for a key: probe is the screens' line of that wait, main its
# main-sequence state.
probe=""
main=-1
partial=""
waited=0
next_wait() {
  local line since=$SECONDS
  while :; do
    if IFS= read -r line <&3; then
      line="$partial$line"
      partial=""
      case "$line" in
      "PROBE "*) probe=$line ;;
      "INPUT WAIT FRAME "*)
        main=$(field MAIN)
        waited=$((waited + 1))
        [[ "${FOOTPRINT_TRACE:-}" == 1 ]] && echo "$probe" >&2
        return 0
        ;;
      esac
    else
      partial+=$line
      kill -0 "$pid" 2>/dev/null || fail "the game ended"
      (( SECONDS - since < 120 )) || fail "the game waited on no key for 120 s"
      sleep 0.005
    fi
  done
}
# Lines appended to the key file together, then the game read to its next wait.
send() {
  printf '%s\n' "$@" >> "$keys"
  next_wait
}
# A key, then `after` frames (10 by default): a player's pace, about four keys a second.
press() { send "$1" "wait ${2:-10}"; }
# The value of the probe's field $1 (a bracketed value without its brackets); empty when the probe has none.
field() {
  local rest=${probe#* $1 }
  if [[ "$rest" == "$probe" ]]; then echo ""; return; fi
  if [[ "$rest" == \[* ]]; then rest=${rest#\[}; echo "${rest%%]*}"; else echo "${rest%% *}"; fi
}
has() { [[ "$probe" == *"$1"* ]]; }

# The map cursor moved to the cell x,y: one chord a cell (the map is drawn at an angle: Right+Down one cell east,
# Left+Up west, Left+Down south, Right+Up north), at most 40 presses.
cursor_to() {
  local x=${1%,*} y=${1#*,} at n
  for ((n = 0; n < 40; ++n)); do
    at=$(field CURSOR)
    [[ -n "$at" && "$at" != "$1" ]] || return 0
    if (( ${at%,*} < x )); then press Right+Down 6
    elif (( ${at%,*} > x )); then press Left+Up 6
    elif (( ${at#*,} < y )); then press Left+Down 6
    else press Right+Up 6
    fi
  done
}
# Down through the open menu until its cursor is on item $1; false when the menu has no such item.
menu_to() {
  local n
  [[ "|$(field ITEMS)|" == *"|$1|"* ]] || return 1
  for ((n = 0; n < 10; ++n)); do
    [[ "$(field AT)" == "$1" ]] && return 0
    press Down 4
  done
  return 1
}
dist() { local a=$1 b=$2 dx dy; dx=$(( ${a%,*} - ${b%,*} )); dy=$(( ${a#*,} - ${b#*,} )); echo $(( ${dx#-} + ${dy#-} )); }

# The player's phase: the lead squad moves beside the nearest raider and attacks it (Wait when none is in reach).
attack_turn() {
  local cells players others lead target best d c tried=0 x y
  cells=$(field CELLS)
  players=${cells%%|*}
  others=${cells#*|}
  lead=${players%% *}
  [[ -n "$lead" && -n "$others" ]] || return 0
  best=999
  for c in $others; do
    d=$(dist "$lead" "$c")
    if (( d < best )); then best=$d; target=$c; fi
  done
  cursor_to "$lead"
  press Return 20
  # The squad's menu did not open (the cursor was still on its way): the turn is tried again, at most three times.
  if [[ -z "$(field MENU)" ]]; then
    (( ++tries < 3 )) && acted_turn=""
    return 0
  fi
  tries=0
  if ! menu_to Attack; then
    menu_to Move || { press Escape; return 0; }
    press Return 20
    # Cells beside the raider first, then ones on the way to it, the nearest to the raider first.
    local candidates=()
    x=${target%,*}; y=${target#*,}
    for c in "$((x - 1)),$y" "$x,$((y + 1))" "$x,$((y - 1))" "$((x + 1)),$y"; do candidates+=("$c"); done
    local lx=${lead%,*} ly=${lead#*,} step
    for ((step = 1; step < best; ++step)); do
      # a cell `step` cells from the raider toward the lead, x first
      local dx=$(( lx - x )) dy=$(( ly - y )) mx my
      mx=$(( dx > 0 ? (step < dx ? step : dx) : (dx < 0 ? (step < -dx ? -step : dx) : 0) ))
      local rest=$(( step - ${mx#-} ))
      my=$(( dy > 0 ? (rest < dy ? rest : dy) : (dy < 0 ? (rest < -dy ? -rest : dy) : 0) ))
      candidates+=("$((x + mx)),$((y + my))")
    done
    for c in "${candidates[@]}"; do
      [[ " $players $others " == *" $c "* ]] && continue
      (( tried++ < 8 )) || break
      cursor_to "$c"
      press Return 30
      [[ -n "$(field MENU)" ]] && break
    done
    if [[ -z "$(field MENU)" ]]; then press Escape 10; press Escape 10; return 0; fi
    if ! menu_to Attack; then
      menu_to Wait && press Return 30
      return 0
    fi
  fi
  # Attack, the list's first weapon, the raider; the preparation window follows.
  press Return 20
  press Return 20
  [[ -n "$(field TARGETING)" ]] || { press Escape; press Escape; return 0; }
  cursor_to "$target"
  press Return 30
}

# The phase ended from the map menu, opened on a free cell, its question answered yes.
end_phase() {
  local cells c x y
  cells=$(field CELLS)
  c=$(field CURSOR)
  x=${c%,*}; y=${c#*,}
  for c in "$x,$((y - 1))" "$x,$((y + 1))" "$((x - 1)),$y" "$((x + 1)),$y" "$x,$((y - 2))"; do
    [[ " ${cells//|/ } " == *" $c "* ]] || break
  done
  cursor_to "$c"
  press Return 20
  if [[ "$(field MENU)" == 0 ]] && menu_to "End Phase"; then
    press Return 30
    press Return 30
  else
    press Escape
  fi
}

# A battle's preparation window: its scene button (two rows down) switched when the display is not the one wanted,
# every second battle the animated scene; then Start.
prepared=0
prepare() {
  local want=EASY
  (( prepared % 2 == 1 )) && want=ANIMATED
  prepared=$((prepared + 1))
  if [[ "$(field PREPARE)" != "$want" ]]; then
    press Down 4
    press Down 4
    [[ "$(field BUTTON)" == 2 ]] && press Return 10
  fi
  # Start plays the window's 60 frames of start, which take no key, before the battle.
  press space 70
}

# One step of play from the probe's screen.
acted_turn=""
tries=0
last_turn=""
resets=0
idle=0
player_step() {
  local mapseq
  case "$main" in
  58) ;;
  57) press Return 30; press Up 10; press Return 60; return ;;
  69 | 70 | 71 | 72 | 73 | 74 | 75) send "wait 30"; return ;;
  37)
    resets=0
    if grep -q '^TITLE MENU 1$' <(grep '^TITLE MENU' "$log" | tail -1); then press space 30; else press Return 60; fi
    return
    ;;
  66)
    # The intermission: a soft reset leads back to the title; a game that takes none goes on to the next stage.
    if (( resets++ < 5 )); then press F10 60; else press Return 30; fi
    return
    ;;
  *) press Return 20; return ;;
  esac
  mapseq=$(field MAPSEQ)
  if has " PROLOGUE " && has " CRAWL "; then press space 30
  elif has " TALK " || has " CHOICE "; then press Return 20
  elif has " SAVELOAD " || has " QSAVE "; then press Escape 20
  elif has " SORTIE "; then press Return 30
  elif has " PREPARE "; then prepare
  elif [[ "$mapseq" == 7 && "$(field WINDOWS)" == 2 ]]; then
    if [[ "$acted_turn" != "$(field TURN)" ]]; then
      [[ "$last_turn" == "$(field TURN)" ]] || tries=0
      acted_turn=$(field TURN)
      last_turn=$acted_turn
      attack_turn
    else
      end_phase
    fi
  elif [[ "$mapseq" == 7 && -n "$(field MENU)" ]]; then
    # A menu left open (the squad may still act after its battle): Wait, else back out.
    if menu_to Wait; then press Return 30; else press Escape 10; fi
  elif [[ "$mapseq" == 7 ]]; then press Escape 10
  elif [[ -n "$(field WINDOWS)" || "$mapseq" == 1[789] ]] || (( idle >= 20 )); then
    # Ok on what waits for the player: the result pages and notices (and, after 20 idle steps, whatever else).
    idle=0
    press Return 20
  else
    # The computer's phase and the battles' own frames play without a key, so that a defence window is seen.
    idle=$((idle + 1))
    send "wait 15"
  fi
}

# To the title's menu: its screens by frames without a key, Start until the consent takes input (its page drawn),
# Ok on it.
send
until [[ "$main" == 37 ]]; do send "wait 50"; done
for ((i = 0; i < 40; ++i)); do
  grep -q '^TITLE CONSENT INPUT' "$log" && grep -q '^CONSENT PAGE PIXELS' "$log" && break
  press space 50
done
press Return 60
grep -q '^TITLE MENU 4' "$log" || fail "the title menu did not open"

# On to the first map: Ok through the new game, the protagonist entry by its own keys.
start=$(date +%s)
until [[ "$main" == 58 ]]; do
  (( $(date +%s) - start < 600 )) || fail "no map within 600 s"
  player_step
done
map_rss=$(kb VmRSS)

# The session: the player's steps, a sample every SAMPLE_SECONDS.
begin=$(date +%s)
half_rss=""
half_battles=""
last_rss=$map_rss
next_sample=$((begin + sample))
while :; do
  player_step
  now=$(date +%s)
  (( now >= next_sample )) || continue
  next_sample=$((next_sample + sample))
  last_rss=$(kb VmRSS)
  t=$((now - begin))
  if [[ -z "$half_rss" ]] && (( t * 2 >= play )); then half_rss=$last_rss; half_battles=$(count '^MAP BATTLE '); fi
  printf 't_s=%d rss_mb=%.1f anon_mb=%.1f state=%s turn=%s battles=%d animated=%d\n' "$t" "$(mb "$last_rss")" \
    "$(mb "$(kb RssAnon)")" "$main" "$(field TURN)" "$(count '^MAP BATTLE ')" "$(count '^MAP BATTLE .* ANIMATED$')"
  (( t >= play )) && break
done
peak=$(kb VmHWM)
[[ -n "$half_rss" ]] || { half_rss=$map_rss; half_battles=0; }
battles=$(count '^MAP BATTLE ')
printf 'map_rss_mb=%.1f end_rss_mb=%.1f peak_rss_mb=%.1f growth_mb=%.1f second_half_growth_mb=%.1f maps_entered=%d title_visits=%d battles=%d player_battles=%d animated_battles=%d simplified_battles=%d first_half_battles=%d second_half_battles=%d\n' \
  "$(mb "$map_rss")" "$(mb "$last_rss")" "$(mb "$peak")" "$(mb $((last_rss - map_rss)))" \
  "$(mb $((last_rss - half_rss)))" "$(maps_entered)" "$(count '^MAIN SEQUENCE STATE 37 ')" \
  "$battles" "$(count '^MAP BATTLE PLAYER ')" "$(count '^MAP BATTLE .* ANIMATED$')" \
  "$(count '^MAP BATTLE .* SIMPLIFIED$')" "$half_battles" "$((battles - half_battles))"
