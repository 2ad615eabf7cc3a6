#!/usr/bin/env bash
# tidy.sh [--all]: clang-tidy (checks in .clang-tidy) over the files of the release build;
# fails, naming file, line and check, on any finding.
#
# A full run takes long on a small machine, so by default only what changed since the commit
# named in scripts/tidy.stamp (where a full run was clean) is tidied: every .cpp changed since
# then (committed or not), and each changed header through one .cpp that includes it (ninja's
# dependency records). --all tidies everything, and when clean writes HEAD into the stamp, to
# be committed. A changed .clang-tidy, or a stamp naming no known commit, means a full run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/release
stamp=scripts/tidy.stamp
jobs=$(nproc 2>/dev/null || echo 2)

all=0
[ "${1:-}" = "--all" ] && all=1
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json; run ./scripts/build.sh release first" >&2
  exit 1
fi

base=$(cat "$stamp" 2>/dev/null || true)
if [ $all -eq 0 ] && ! git cat-file -e "${base:-none}^{commit}" 2>/dev/null; then
  echo "tidy.sh: $stamp names no known commit; tidying everything"
  all=1
fi
if [ $all -eq 0 ] && ! git diff --quiet "$base" -- .clang-tidy; then
  echo "tidy.sh: .clang-tidy changed since $base; tidying everything"
  all=1
fi

# The release build's compile commands, one per file (the build compiles batches of them),
# without its precompiled header (GCC's, which clang cannot read; each file is checked with the
# includes it names itself), and every file they compile, as absolute paths.
db=$build/tidy
mkdir -p "$db"
units=$(python3 scripts/file-commands.py "$build/compile_commands.json" "$db/compile_commands.json" \
  --no-pch)

if [ $all -eq 1 ]; then
  todo=$units
else
  changed=$( (git diff --name-only "$base" -- src tests bench tools
    git ls-files --others --exclude-standard -- src tests bench tools) |
    grep -E '\.(cpp|h)$' | sed "s|^|$root/|" | sort -u || true)
  # A changed header is tidied through one source whose last build read it (its own .cpp
  # where that includes it), not through all of them: a change to Engine.h would otherwise
  # tidy the whole tree. ninja lists each object's dependencies in the order they were read:
  # a batch's sources each followed by the headers it brought in first.
  todo=$(ninja -C "$build" -t deps 2>/dev/null |
    awk -v list="$changed" '
      function stem(p) { sub(/.*\//, "", p); sub(/\.[^.]*$/, "", p); return p }
      BEGIN { n = split(list, c, "\n"); for (i = 1; i <= n; i++) if (c[i] != "") hit[c[i]] = 1 }
      /^[^ ]/ { src = ""; next }
      /^    / {
        d = $1
        if (d ~ /\.cpp$/) src = d
        if (!(d in hit) || src == "") next
        if (d == src) print src
        else if (!(d in via) || stem(d) == stem(src)) via[d] = src
      }
      END { for (h in via) print via[h] }' | sort -u)
  # Changed sources the build has not compiled yet still count.
  todo=$(printf '%s\n%s\n' "$todo" "$(grep -E '\.cpp$' <<<"$changed" || true)" | sort -u |
    grep -Fx -f <(printf '%s\n' "$units") || true)
fi

count=$(grep -c . <<<"$todo" || true)
if [ "$count" -eq 0 ]; then
  echo "tidy.sh: nothing changed since $base"
  exit 0
fi
echo "tidy.sh: $count files on $jobs jobs"
start=$(date +%s)
# The compile commands are GCC's; clang does not know some of its warning flags.
# A finding in a header shows once, not once for each file that includes it.
status=0
tr '\n' '\0' <<<"$todo" | xargs -0 -n 1 -P "$jobs" sh -c '
  out=$(clang-tidy -p "$0" --quiet --warnings-as-errors="*" \
    --extra-arg=-Wno-unknown-warning-option "$1" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v "warnings\? generated\.$"
  exit 1' "$db" >"$db/findings.txt" || status=1
awk '/^[^ ].*:[0-9]+:[0-9]+: (error|warning): / { show = !($0 in seen); seen[$0] = 1 }
     show' "$db/findings.txt" >&2
echo "tidy.sh: $count files in $(($(date +%s) - start)) s"
if [ $all -eq 0 ] && [ "$count" -gt 40 ]; then
  echo "tidy.sh: many files since $base; once clean, move the stamp: scripts/tidy.sh --all"
fi
if [ $status -ne 0 ]; then
  echo "tidy.sh: fix the findings above (a NOLINT only with a reason, where the check is wrong)" >&2
  exit 1
fi
if [ $all -eq 1 ]; then
  if [ -n "$(git status --porcelain -- src tests bench tools .clang-tidy)" ]; then
    echo "tidy.sh: clean, but with uncommitted changes; commit them and run --all again to move $stamp"
  else
    git rev-parse HEAD >"$stamp"
    echo "tidy.sh: clean; $stamp now names $(git rev-parse --short HEAD): commit it"
  fi
fi
