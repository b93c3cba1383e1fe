#!/usr/bin/env bash
# Checks that includes point down the house. The floors are the subsystems' DEPS in src/CMakeLists.txt: a folder
# may include itself, the folders it depends on and everything below them. tools/include-floors.txt names the top of
# the house (which may include anything and which nothing below it may include) and the upward includes that are
# allowed for now, each with its reason, and the most upward includes they may allow. Prints every other upward include
# as file:line and exits 1; also fails on an entry that names a folder, an entry that allows nothing, and entries that
# allow more upward includes than the limit.
# --count: also prints how many upward includes each listed entry allows, and their total.
# --list: also prints every upward include the list allows, as file:line, the target and the entry's number (1 for the
# first entry of the list).
set -euo pipefail
mode=check
case "${1:-}" in
  --count) mode=count ;;
  --list) mode=list ;;
  "") ;;
  *) echo "usage: $0 [--count|--list]" >&2; exit 2 ;;
esac
cd "$(dirname "${BASH_SOURCE[0]}")/.."

floors=tools/include-floors.txt
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' src --include='*.h' --include='*.cpp' \
  | awk -v floors="$floors" -v report="$mode" '
function trim(s) { sub(/^[[:space:]]+/, "", s); sub(/[[:space:]]+$/, "", s); return s }
# The subsystem folder a path under src/ belongs to: the longest folder that is a prefix of it ("" for none).
function folder_of(path,    f, best) {
  best = ""
  for (f in is_dir) if (index(path, f "/") == 1 && length(f) > length(best)) best = f
  return best
}
function under(path, prefix) {
  return path == prefix || index(path, prefix "/") == 1 || (prefix ~ /\.(h|cpp)$/ && path == prefix)
}
function is_top(path,    i) {
  for (i = 1; i <= ntop; ++i) if (under(path, top[i])) return 1
  return 0
}
# Whether folder a may include folder b by the DEPS (a itself, its DEPS and theirs).
function reaches(a, b,    n, list, i) {
  if (a == b) return 1
  if ((a SUBSEP b) in memo) return memo[a, b]
  memo[a, b] = 0
  n = split(deps[a], list, " ")
  for (i = 1; i <= n; ++i) if (list[i] != "" && reaches(list[i], b)) { memo[a, b] = 1; break }
  return memo[a, b]
}
function allowed(from, target,    i) {
  for (i = 1; i <= nallow; ++i) if (from == allow_from[i] && target == allow_to[i]) {
    used[allow_entry[i]] = 1; ++allows[allow_entry[i]]; return allow_entry[i]
  }
  return 0
}
BEGIN {
  # The floors: every dun_subsystem(<name> DIR <dir> DEPS <targets...>) of src/CMakeLists.txt, calls joined.
  call = ""
  while ((getline line < "src/CMakeLists.txt") > 0) {
    sub(/#.*/, "", line)
    if (call == "" && line !~ /^[[:space:]]*dun_subsystem\(/) continue
    call = call " " line
    if (line !~ /\)/) continue
    gsub(/dun_subsystem\(|\)/, " ", call)
    n = split(call, w, /[[:space:]]+/)
    name = ""; dir = ""; mode = ""; dlist = ""
    for (i = 1; i <= n; ++i) {
      if (w[i] == "") continue
      if (name == "") { name = w[i]; continue }
      if (w[i] == "DIR" || w[i] == "DEPS") { mode = w[i]; continue }
      if (mode == "DIR") dir = w[i]
      else if (mode == "DEPS" && w[i] ~ /^dun_/) dlist = dlist " " substr(w[i], 5)
    }
    dir_of["" name] = dir; raw_deps[dir] = dlist; is_dir[dir] = 1
    call = ""
  }
  for (d in raw_deps) {
    n = split(raw_deps[d], list, " "); deps[d] = ""
    for (i = 1; i <= n; ++i) if (list[i] in dir_of) deps[d] = deps[d] " " dir_of[list[i]]
  }
  # The top of the house and the allowed upward includes.
  ntop = 0; nallow = 0; nentry = 0
  while ((getline line < floors) > 0) {
    if (line ~ /^[[:space:]]*(#|$)/) continue
    if (line ~ /^top[[:space:]]/) { top[++ntop] = trim(substr(line, 4)); continue }
    if (line ~ /^limit[[:space:]]/) { limit = trim(substr(line, 6)) + 0; has_limit = 1; continue }
    split(line, halves, ":")
    n = split(halves[1], w, /[[:space:]]+/)
    j = 0; arrow = 0
    for (i = 1; i <= n; ++i) if (w[i] != "") { pieces[++j] = w[i]; if (w[i] == "->") arrow = j }
    if (arrow < 2 || arrow == j || index(line, ":") == 0 || trim(substr(line, index(line, ":") + 1)) == "") {
      print floors ": cannot read \"" line "\" (wanted: <from>... -> <to>... : <reason>)" > "/dev/stderr"
      bad = 1; continue
    }
    for (i = 1; i <= j; ++i) if (i != arrow && pieces[i] !~ /\.(h|cpp)$/) {
      print floors ": \"" line "\" names the folder " pieces[i] "; name the files" > "/dev/stderr"
      bad = 1
    }
    entry_line[++nentry] = line
    for (a = 1; a < arrow; ++a) for (i = arrow + 1; i <= j; ++i) {
      allow_from[++nallow] = pieces[a]; allow_to[nallow] = pieces[i]; allow_entry[nallow] = nentry
    }
  }
  if (length(is_dir) == 0) { print "check-includes: no dun_subsystem calls in src/CMakeLists.txt" > "/dev/stderr"; bad = 1 }
}
{
  # src/<path>:<line>:#include "<target>"
  split($0, parts, ":")
  from = substr(parts[1], 5); lineno = parts[2]
  target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
  from_dir = folder_of(from); to_dir = folder_of(target)
  if (from_dir == "" || to_dir == "" || is_top(from)) next
  upward = !reaches(from_dir, to_dir) || (is_top(target) && !is_top(from))
  if (!upward) next
  if ((entry = allowed(from, target))) {
    if (report == "list") printf "src/%s:%s: \"%s\" allowed by entry %d\n", from, lineno, target, entry
    next
  }
  printf "src/%s:%s: includes \"%s\": %s is above %s\n", from, lineno, target, (is_top(target) ? "the top" : to_dir), from_dir
  ++found
}
END {
  for (i = 1; i <= nentry; ++i) total += allows[i]
  if (report == "count") {
    for (i = 1; i <= nentry; ++i) printf "%4d  %s\n", allows[i], entry_line[i]
    printf "%d upward include(s) allowed by %d entries (limit %d)\n", total, nentry, limit
  }
  if (!has_limit) { print floors ": no \"limit <n>\" line" > "/dev/stderr"; bad = 1 }
  else if (total > limit) {
    print floors ": the entries allow " total " upward includes, more than the limit of " limit "; build a seam instead" > "/dev/stderr"
    bad = 1
  }
  for (i = 1; i <= nentry; ++i) if (!(i in used)) {
    print floors ": \"" entry_line[i] "\" allows nothing any more; take it off the list" > "/dev/stderr"
    bad = 1
  }
  if (found) print found " upward include(s): point them down, or list them with a reason in " floors > "/dev/stderr"
  exit (found || bad) ? 1 : 0
}'
