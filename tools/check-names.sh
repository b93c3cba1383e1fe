#!/usr/bin/env bash
# The naming check: clang-tidy's readability-identifier-naming, configured in .clang-tidy, over the C++ files a
# change touches. With no arguments, the files that differ from where the branch left main (committed, staged or
# not) and new files; on main itself (the merge base is the commit checked out, as on a fresh clone), the files its
# last commit changed; with arguments, those files; with --all, every source of the build. Reads the compile commands of the test build
# (cmake --preset test makes build/test/compile_commands.json). Prints each name off the rule and exits non-zero
# if there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
database=build/test/compile_commands.json
[[ -f "$database" ]] || { echo "error: $database is missing: run 'cmake --preset test' first" >&2; exit 2; }
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
[[ -n "$tidy" ]] || { echo "error: clang-tidy is not installed (tools/install-deps.sh installs it)" >&2; exit 2; }

files=()
if [[ $# -eq 1 && "$1" == "--all" ]]; then
  all=1
elif [[ $# -gt 0 ]]; then
  all=0
  for file in "$@"; do
    [[ "$file" == *.cpp || "$file" == *.h ]] && files+=("$file")
  done
else
  all=0
  # main, or the remote's main when a clone has no local branch of that name.
  base=HEAD
  for ref in main origin/main; do
    if found=$(git merge-base HEAD "$ref" 2>/dev/null); then base=$found; break; fi
  done
  # On main: what its last commit changed (nothing before it in a clone of one commit: only the uncommitted files).
  if [[ $(git rev-parse "$base") == $(git rev-parse HEAD) ]] && git rev-parse -q --verify HEAD^ >/dev/null; then
    base=HEAD^
  fi
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } |
                       grep -E '\.(cpp|h)$' | grep -E '^(src|tests|tools|fuzz|bench)/' | sort -u)
fi
if [[ $all -eq 0 && ${#files[@]} -eq 0 ]]; then
  echo "check-names: no C++ file changed"
  exit 0
fi

# A compile database of its own: each file with the command of the translation unit that builds it (the unity
# source that includes it, or its own entry), a header with that of a source beside it, and without the options
# only GCC knows.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${files[@]}" > "$work/files"
python3 - "$root" "$database" "$work" "$all" <<'PY'
import json, os, re, shlex, sys
root, database, work, every = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
entries = json.load(open(database))
gcc_only = {"-fcheck-new", "-Wno-restrict"}
def arguments(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    while args and os.path.basename(args[0]) in ("cmake", "env", "ccache") or (args and "=" in args[0]):
        args = args[1:]
        if args and args[0] == "-E": args = args[1:]
    out, skip = [], False
    for a in args:
        if skip: skip = False; continue
        if a in ("-o", "-MF", "-MT", "-MQ", "-include"): skip = True; continue
        if a in gcc_only or a in ("-c", "-MD", "-Winvalid-pch"): continue
        out.append(a)
    return out
owner = {}   # source path -> (directory, arguments without the file)
for e in entries:
    path = os.path.normpath(os.path.join(e["directory"], e["file"]))
    args = [a for a in arguments(e) if os.path.normpath(os.path.join(e["directory"], a)) != path]
    sources = [path]
    if "/Unity/" in path:
        sources = [os.path.normpath(m) for m in re.findall(r'#include "([^"]+)"', open(path).read())]
    for s in sources:
        owner.setdefault(s, (e["directory"], args))
if every:
    wanted = sorted(s for s in owner if s.startswith(root + "/") and "/build/" not in s[len(root):])
else:
    wanted = [os.path.normpath(os.path.join(root, f.strip())) for f in open(os.path.join(work, "files")) if f.strip()]
out, missing = [], []
for f in wanted:
    found = owner.get(f)
    header = f.endswith(".h")
    if found is None:
        # A header, or a file no target builds yet: the command of a source in the same folder, or the nearest above.
        folder = os.path.dirname(f)
        while found is None and folder.startswith(root):
            found = next((owner[s] for s in sorted(owner) if os.path.dirname(s) == folder), None)
            folder = os.path.dirname(folder)
    if found is None:
        missing.append(f); continue
    directory, args = found
    extra = ["-x", "c++-header"] if header else []
    out.append({"directory": directory, "file": f, "arguments": args[:1] + extra + args[1:] + [f]})
json.dump(out, open(os.path.join(work, "compile_commands.json"), "w"))
open(os.path.join(work, "list"), "w").write("".join(e["file"] + "\n" for e in out))
for f in missing: print("check-names: no compile command for " + f, file=sys.stderr)
PY

jobs=${CHECK_NAMES_JOBS:-$(nproc)}
status=0
xargs -a "$work/list" -P "$jobs" -I{} "$tidy" -p "$work" --quiet --extra-arg=-w \
  --extra-arg=-Wno-pragma-once-outside-header {} > "$work/out" 2> "$work/err" || status=$?
grep -E 'warning:|error:' "$work/out" | sed "s|^$root/||" | sort -u || true
if [[ $status -ne 0 ]]; then
  grep -E 'error:' "$work/err" | head -20 >&2 || true
  echo "check-names: names off the rule (docs/architecture.md, \"Namespaces and names\")" >&2
  exit 1
fi
echo "check-names: $(wc -l < "$work/list") files checked, every name follows the rule"
