#!/usr/bin/env bash
# Memory and CPU of the game at the title screen, headless: starts the game on the offscreen video driver and the
# dummy audio driver with a fresh home, waits for the title's first line in the debug log, lets it settle, then
# samples the main thread's and the whole process's CPU over a window and reads the memory figures.
#
#   tools/title-footprint.sh GAME DATA_DIR [SETTLE_SECONDS] [WINDOW_SECONDS]
#
# GAME is the game program (build/release/game/dun), DATA_DIR the content it reads (the demo set). The title's
# opening plays for its first 5 s and its attract demo starts after 10 s without input: the defaults read the title
# at rest between the two, and the settle and the window together must stay under 10 s. On a busy machine the title's
# line reaches the log late and a run may leave the title before its readings end: such a run is started again, up
# to five runs, and only then refused. Prints one line:
#   main_cpu_pct=.. process_cpu_pct=.. rss_mb=.. peak_rss_mb=.. anon_mb=.. file_mb=.. title_s=..
# rss is VmRSS at the end of the window, peak_rss VmHWM (the highest resident size since start), anon and file the
# resident anonymous and file-backed parts; MB are 10^6 bytes. The title is waited for at most 180 s.
set -euo pipefail
game=${1:?game program}
data=${2:?data folder}
settle=${3:-3}
window=${4:-3}
if (( settle + window >= 10 )); then
  echo "settle ($settle s) and window ($window s) must add up to under 10 s: the title starts its attract demo then" >&2
  exit 2
fi

work=$(mktemp -d)
log="$work/log"
cleanup() {
  if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# One run; returns 3 when the game left the title before the readings.
measure() {
  rm -rf "$work/run" "$work/home"
  mkdir -p "$work/run" "$work/home"
  chmod 700 "$work/run"

  start=$(date +%s.%N)
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DUN_DATA_DIR="$data" DUN_DEBUG_LOG=1 DUN_LANGUAGE=english \
    XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home" "$game" </dev/null >/dev/null 2>"$log" &
  pid=$!

  for ((i = 0; i < 1800; ++i)); do
    grep -q '^TITLE' "$log" && break
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before the title:" >&2; tail -5 "$log" >&2; exit 1; }
    sleep 0.1
  done
  grep -q '^TITLE' "$log" || { echo "no title within 180 s" >&2; exit 1; }
  title=$(echo "$(date +%s.%N) - $start" | bc)
  sleep "$settle"

  ticks() { awk '{ print $14 + $15 }' "$1"; }  # utime + stime, fields 14 and 15 of a stat line
  hz=$(getconf CLK_TCK)
  main0=$(ticks "/proc/$pid/task/$pid/stat")
  proc0=$(ticks "/proc/$pid/stat")
  sleep "$window"
  main1=$(ticks "/proc/$pid/task/$pid/stat")
  proc1=$(ticks "/proc/$pid/stat")
  kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
  if sed -n '/^TITLE/,$p' "$log" | grep -q '^MAIN SEQUENCE STATE'; then
    echo "the game left the title before the readings:" >&2
    sed -n '/^TITLE/,$p' "$log" | grep '^MAIN SEQUENCE STATE' | head -3 >&2
    return 3
  fi
  rss=$(kb VmRSS)
  hwm=$(kb VmHWM)
  anon=$(kb RssAnon)
  file=$(kb RssFile)
  printf 'main_cpu_pct=%.2f process_cpu_pct=%.1f rss_mb=%.1f peak_rss_mb=%.1f anon_mb=%.1f file_mb=%.1f title_s=%.1f\n' \
    "$(echo "($main1 - $main0) * 100 / $hz / $window" | bc -l)" "$(echo "($proc1 - $proc0) * 100 / $hz / $window" | bc -l)" \
    "$(echo "$rss * 1.024 / 1000" | bc -l)" "$(echo "$hwm * 1.024 / 1000" | bc -l)" \
    "$(echo "$anon * 1.024 / 1000" | bc -l)" "$(echo "$file * 1.024 / 1000" | bc -l)" "$title"
}

for attempt in 1 2 3 4 5; do
  status=0
  measure || status=$?
  (( status == 3 )) || exit "$status"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "run $attempt left the title early; starting again" >&2
done
exit 1
