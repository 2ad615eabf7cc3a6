#!/usr/bin/env bash
# Fuzzing: runs each libFuzzer target (scene loader, console line, baked navigation mesh,
# preferences store) for SECONDS under ASan+UBSan, JOBS targets at a time, starting from seed
# corpora made from the real assets. Crashing inputs are kept under OUT/crashes/TARGET.
# usage: fuzz.sh [--seconds S] [--jobs J] [--out DIR] [--targets "scene console navmesh prefs"]
#        [--timeout S (one input longer than this is a failure; default 120)] [--no-build]
#        [--cpus "6 7 8 9" (pin the Nth target running to the Nth of these cores)]
#        [--cpu-time (S is CPU seconds each target uses, not seconds of the clock)]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=20 jobs=$(nproc 2>/dev/null || echo 2) out="$root/build/fuzz-runs" build=1 timeout=120
targets="scene console navmesh prefs" cpus="" cputime=0
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --targets) targets=$2; shift 2 ;;
        --timeout) timeout=$2; shift 2 ;;
        --no-build) build=0; shift ;;
        --cpus) cpus=$2; shift 2 ;;
        --cpu-time) cputime=1; shift ;;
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

# Seeds, made from what assets/ holds now, so a new asset is fuzzed from its first run:
# - scene: every scene (whole, and each of its top-level objects alone) and every object template
#   (as a scene holding it once as a template and once as an object);
# - navmesh: every baked mesh, with and without its checksum made to match;
# - console: the lines of fuzz/console.seeds (each, and all as one script), and scripts made from
#   each scene: its buttons pressed, and each kind of component's plain fields read and written;
# - prefs: the stores the game writes: a new one, one with progress set, one after a level played.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{scene,console,navmesh,prefs}
command -v jq >/dev/null || { echo "fuzz: jq is needed to make the seeds (scripts/install-deps.sh)" >&2; exit 2; }
for f in "$root"/assets/scenes/*.json; do
    base=$(basename "$f" .json)
    jq -c -f "$here/fuzz/scene-seeds.jq" "$f" | awk -v d="$seeds/scene" -v b="$base" \
        '{ print > (d "/" b "-" NR ".json") }'
    # The fuzzer runs against the gameplay scene: a script for another scene loads it first, and
    # is one seed for the whole scene, as each run of it pays for the load.
    jq -r -f "$here/fuzz/console-seeds.jq" "$f" | awk -F '\t' -v d="$seeds/console" -v b="$base" '
        b != "GamePlay" && NR == 1 { print "load " b > (d "/" b) }
        { f = b == "GamePlay" ? d "/" b "-" $1 : d "/" b; print $2 > f }'
done
for f in "$root"/assets/templates/*.json; do
    jq -c --arg n "$(basename "$f" .json)" '{name: "Fuzzed", templates: {($n): .}, objects: [.]}' "$f" \
        >"$seeds/scene/template-$(basename "$f")"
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
cp "$here/fuzz/console.seeds" "$seeds/console/all-lines"
game="$root/build/release/src/croaktown"
[ -x "$game" ] || game="$tree/src/croaktown"
store() {
    local name=$1 d
    shift
    d=$(mktemp -d)
    "$game" --headless --data-dir "$d" --assets "$root/assets" "$@" >/dev/null 2>&1
    cp "$d/prefs.sqlite3" "$seeds/prefs/$name" 2>/dev/null
    rm -rf "$d"
}
printf 'save\n' | store new-store
printf 'set pref.unlockedLevels 4\nset pref.currency 507\nset pref.tutorial 1\nset pref.gun2 1\nsave\n' |
    store progress-store
store level1-store --autoplay 1 --seed 7 </dev/null
# libFuzzer reads no seed longer than its -max_len (by default the largest seed, but at most
# 1 MB): give each target room for its largest seed.
max_len() { find "$seeds/$1" -type f -printf '%s\n' | sort -n | tail -1; }

# CPU seconds (user and system) of a running process.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print int(($12 + $13) / hz) }' "/proc/$1/stat"; }
run_target() {
    local t=$1 pin=() limit=$seconds pid
    [ -n "${2:-}" ] && pin=(taskset -c "$2")
    mkdir -p "$out/corpus/$t" "$out/crashes/$t"
    # With --cpu-time the clock may run long on a loaded machine: the run ends (an interrupt,
    # after which libFuzzer prints its statistics) once the target has used S CPU seconds.
    [ "$cputime" -eq 1 ] && limit=$((seconds * 20))
    cd "$out" || return
    CROAKTOWN_ASSETS="$root/assets" "${pin[@]}" "$tree/tools/reliability/fuzz_$t" \
        -max_total_time="$limit" -timeout="$timeout" -rss_limit_mb=6144 -print_final_stats=1 \
        -max_len="$(max_len "$t")" \
        -artifact_prefix="$out/crashes/$t/" "$out/corpus/$t" "$seeds/$t" >"$out/$t.log" 2>&1 &
    pid=$!
    local used=0
    while kill -0 "$pid" 2>/dev/null; do
        used=$(cpu_of "$pid" 2>/dev/null || echo "$used")
        [ "$cputime" -eq 1 ] && [ "$used" -ge "$seconds" ] && kill -INT "$pid"
        sleep 1
    done
    wait "$pid"
    echo "$used" >"$out/$t.cpu"
}
export -f run_target max_len cpu_of
export out tree seconds seeds root timeout cputime
start=$(date +%s)
read -ra cpu <<<"$cpus"
k=0
for t in $targets; do
    echo "$t${cpu[$k]:+ ${cpu[$k]}}"  # no blank at the end: xargs -L would join the next line
    k=$((k + 1))
done | xargs -P "$jobs" -L1 bash -c 'run_target "$@"' _

crashed=0
echo "fuzz: $seconds $([ "$cputime" -eq 1 ] && echo "CPU ")s per target, $jobs at a time, $(($(date +%s) - start)) s in all"
for t in $targets; do
    execs=$(grep -m1 "stat::number_of_executed_units" "$out/$t.log" | awk '{print $2}')
    # slow-unit files are inputs that took long, kept to look at; the rest are failures.
    crashes=$(find "$out/crashes/$t" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$out/crashes/$t" -type f -name 'slow-unit-*' | wc -l)
    corpus=$(find "$out/corpus/$t" -type f | wc -l)
    cov=$(grep -o "cov: [0-9]*" "$out/$t.log" | tail -1 | cut -d' ' -f2)
    cpu=$(cat "$out/$t.cpu" 2>/dev/null)
    echo "  $t: ${execs:-?} executions in ${cpu:-?} CPU s, coverage ${cov:-?}, $crashes crashing inputs," \
        "$slow slow inputs, corpus $corpus"
    if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
        crashed=$((crashed + 1))
        grep -m12 "ERROR\|runtime error\|#[0-9] \|Test unit written" "$out/$t.log" | sed 's/^/    /'
    fi
done
[ $crashed -eq 0 ]
