#!/usr/bin/env bash
# Determinism check: the same seed and the same play (the autoplay plays a level on a fresh data
# folder, then the saved game is loaded and hashed) must give the same transcript and the same
# hash in every run, and in every build of the same commit: with --also, ALSO_RUNS more runs use a
# second binary (another tree: the clang ASan+UBSan one, say) and must give the same result.
# usage: determinism.sh [--runs N] [--jobs J] [--level L] [--seed S] [--bin CROAKTOWN] [--assets DIR]
#                       [--also CROAKTOWN2] [--also-runs K (default 1)]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=20 jobs=$(nproc 2>/dev/null || echo 2) level=1 seed=7
bin="$root/build/release/src/croaktown" assets="$root/assets" also="" also_runs=1
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --level) level=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --assets) assets=$2; shift 2 ;;
        --also) also=$2; shift 2 ;;
        --also-runs) also_runs=$2; shift 2 ;;
        *) echo "determinism: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
for b in "$bin" ${also:+"$also"}; do
    [ -x "$b" ] || { echo "determinism: no game binary at $b (build it first)" >&2; exit 2; }
done
[ -f "$root/scripts/sanitizers.sh" ] && . "$root/scripts/sanitizers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() {
    local i=$1 bin=$2 d="$work/run$1"
    mkdir -p "$d"
    echo "$bin" >"$d/bin"
    # A fresh data folder has only level 1 open: open the levels asked for first.
    if [ "$top" -gt 1 ]; then
        printf 'set pref.unlockedLevels %d\n' "$top" |
            "$bin" --headless --data-dir "$d/data" --assets "$assets" >/dev/null 2>>"$d/stderr"
    fi
    "$bin" --autoplay "$level" --seed "$seed" --data-dir "$d/data" --assets "$assets" >"$d/transcript" 2>"$d/stderr"
    echo $? >"$d/code"
    printf 'load GamePlay\nframes 120\nhash\n' |
        "$bin" --headless --seed "$seed" --data-dir "$d/data" --assets "$assets" 2>>"$d/stderr" | tail -1 >"$d/hash"
    echo "$(sha256sum <"$d/transcript" | cut -c1-16) $(cat "$d/hash") exit $(cat "$d/code")" >"$d/result"
}
export -f one
# The highest level named by --level (a number or a range such as 1-9).
top=$(echo "$level" | tr -cs '0-9' '\n' | sort -n | tail -1)
[ -n "$top" ] || { echo "determinism: --level '$level' names no level" >&2; exit 2; }
export work assets level seed top
{
    for ((i = 1; i <= runs; i++)); do echo "$i $bin"; done
    [ -n "$also" ] && for ((i = runs + 1; i <= runs + also_runs; i++)); do echo "$i $also"; done
} | xargs -P "$jobs" -L1 bash -c 'one "$@"' _
[ -n "$also" ] && runs="$runs+$also_runs"

cat "$work"/run*/result | sort | uniq -c >"$work/summary"
distinct=$(wc -l <"$work/summary")
bad=$(grep -L '^0$' "$work"/run*/code | wc -l)
echo "determinism: $runs runs of level $level with seed $seed${also:+ (the last with $also)}," \
    "$distinct distinct result(s), $bad failed run(s):"
sed 's/^/  /' "$work/summary"
if [ "$distinct" -ne 1 ] || [ "$bad" -ne 0 ]; then
    # Show where the first run's transcript and the first that differs part.
    first="$work/run1"
    for d in "$work"/run*; do
        if ! cmp -s "$first/transcript" "$d/transcript"; then
            echo "determinism: $(cat "$first/bin") and $(cat "$d/bin") part:"
            diff "$first/transcript" "$d/transcript" | head -10
            break
        fi
    done
    grep -h -m3 -i "error\|runtime error\|Sanitizer" "$work"/run*/stderr | head -5
    exit 1
fi
