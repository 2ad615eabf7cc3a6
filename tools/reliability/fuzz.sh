#!/usr/bin/env bash
# Fuzzing: runs each libFuzzer target (scene loader, console line, baked navigation mesh,
# preferences store) for SECONDS under ASan+UBSan, JOBS targets at a time, starting from seed
# corpora made from the real assets. Crashing inputs are kept under OUT/crashes/TARGET.
# usage: fuzz.sh [--seconds S] [--jobs J] [--out DIR] [--targets "scene console navmesh prefs"]
#        [--timeout S (one input longer than this is a failure; default 120)] [--no-build]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=20 jobs=$(nproc 2>/dev/null || echo 2) out="$root/build/fuzz-runs" build=1 timeout=120
targets="scene console navmesh prefs"
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --targets) targets=$2; shift 2 ;;
        --timeout) timeout=$2; shift 2 ;;
        --no-build) build=0; shift ;;
        *) echo "fuzz: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
tree="$root/build/fuzz"
if [ $build -eq 1 ]; then
    "$root/scripts/build.sh" fuzz croaktown $(for t in $targets; do echo "fuzz_$t"; done) >"$out.build.log" 2>&1 ||
        { tail -30 "$out.build.log"; echo "fuzz: the fuzz tree did not build" >&2; exit 2; }
fi
. "$root/scripts/sanitizers.sh"
mkdir -p "$out"
# Each target runs from inside $out, so a relative --out must be made absolute first.
out=$(cd "$out" && pwd)

# Seeds: the real scenes (all but the very large city, whose size would slow every run), the
# baked navigation mesh with and without its checksum made to match, a store the game wrote,
# and console lines naming the gameplay scene's objects.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{scene,console,navmesh,prefs}
for f in "$root"/assets/scenes/*.json; do
    [ "$(stat -c %s "$f")" -le 200000 ] && cp "$f" "$seeds/scene/"
done
for f in "$root"/assets/nav/*.nav; do
    { printf '\001'; cat "$f"; } >"$seeds/navmesh/$(basename "$f").sealed"
    { printf '\000'; cat "$f"; } >"$seeds/navmesh/$(basename "$f").raw"
done
n=0
while IFS= read -r line; do
    n=$((n + 1))
    printf '%s\n' "$line" >"$seeds/console/line$n"
done <"$here/fuzz/console.seeds"
store=$(mktemp -d)
printf 'set pref.unlockedLevels 4\nset pref.currency 507\nset pref.tutorial 1\nset pref.gun2 1\nsave\n' |
    "$tree/src/croaktown" --headless --data-dir "$store" --assets "$root/assets" >/dev/null 2>&1
cp "$store/prefs.sqlite3" "$seeds/prefs/game-store" 2>/dev/null
rm -rf "$store"

run_target() {
    local t=$1
    mkdir -p "$out/corpus/$t" "$out/crashes/$t"
    (cd "$out" && CROAKTOWN_ASSETS="$root/assets" "$tree/tools/reliability/fuzz_$t" \
        -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=6144 -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$t/" "$out/corpus/$t" "$seeds/$t" >"$out/$t.log" 2>&1)
}
export -f run_target
export out tree seconds seeds root timeout
start=$(date +%s)
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'

crashed=0
echo "fuzz: $seconds s per target, $jobs at a time, $(($(date +%s) - start)) s in all"
for t in $targets; do
    execs=$(grep -m1 "stat::number_of_executed_units" "$out/$t.log" | awk '{print $2}')
    # slow-unit files are inputs that took long, kept to look at; the rest are failures.
    crashes=$(find "$out/crashes/$t" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$out/crashes/$t" -type f -name 'slow-unit-*' | wc -l)
    corpus=$(find "$out/corpus/$t" -type f | wc -l)
    echo "  $t: ${execs:-?} executions, $crashes crashing inputs, $slow slow inputs, corpus $corpus"
    if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
        crashed=$((crashed + 1))
        grep -m12 "ERROR\|runtime error\|#[0-9] \|Test unit written" "$out/$t.log" | sed 's/^/    /'
    fi
done
[ $crashed -eq 0 ]
