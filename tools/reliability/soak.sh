#!/usr/bin/env bash
# Soak: the autoplay bot and the seeded monkey play every scene for MINUTES simulated minutes in
# all, split over JOBS processes with seeds SEED, SEED+1, ... Any sanitizer report or crash fails,
# and so do 15 minutes or more in levels (all processes together) with no level complete.
# Default binary: the clang ASan+UBSan tree (preset fuzz), else the GCC asan tree, else release.
# usage: soak.sh [--minutes M] [--jobs J] [--seed S] [--bin CROAKTOWN_SOAK] [--assets DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
minutes=10 jobs=1 seed=1 bin="" assets="$root/assets"
while [ $# -gt 0 ]; do
    case $1 in
        --minutes) minutes=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --assets) assets=$2; shift 2 ;;
        *) echo "soak: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
if [ -z "$bin" ]; then
    for tree in fuzz asan release; do
        bin="$root/build/$tree/tools/reliability/croaktown_soak"
        [ -x "$bin" ] && break
    done
fi
[ -x "$bin" ] || { echo "soak: no croaktown_soak at $bin (build it first)" >&2; exit 2; }
. "$root/scripts/sanitizers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
each=$(awk -v m="$minutes" -v j="$jobs" 'BEGIN { printf "%.3f", m / j }')
start=$(date +%s)
pids=()
for ((k = 0; k < jobs; k++)); do
    s=$((seed + k))
    mkdir -p "$work/$s"
    "$bin" --minutes "$each" --seed "$s" --assets "$assets" --data-dir "$work/$s/data" \
        >"$work/$s/out" 2>"$work/$s/err" &
    pids+=($!)
done
failed=0
for ((k = 0; k < jobs; k++)); do
    s=$((seed + k))
    wait "${pids[$k]}"
    code=$?
    if [ $code -ne 0 ] || grep -q "Sanitizer\|runtime error" "$work/$s/err"; then
        failed=$((failed + 1))
        echo "soak: seed $s exited $code" >&2
        grep -m20 "ERROR\|runtime error\|#[0-9] " "$work/$s/err" >&2
    fi
done
echo "soak: $minutes simulated minutes in $jobs process(es) ($each each, seeds $seed..$((seed + jobs - 1))) with $bin, $(($(date +%s) - start)) s"
for ((k = 0; k < jobs; k++)); do
    s=$((seed + k))
    tail -n +1 "$work/$s/out" | grep -v "^soak: [0-9]* simulated minutes.*" | sed "s/^/  seed $s: /"
    grep "^soak: [0-9]* simulated minutes" "$work/$s/out" | tail -1 | sed "s/^soak: /  seed $s: /"
done
# The processes' last summaries, added up: "N levels complete" and "M minutes in play".
read -r complete played < <(for ((k = 0; k < jobs; k++)); do
    grep "^soak: [0-9]* simulated minutes" "$work/$((seed + k))/out" | tail -1
done | awk '{ for (i = 2; i < NF; i++) { if ($(i + 1) == "levels" && $(i + 2) == "complete,") c += $i
                                        if ($(i + 1) == "minutes" && $(i + 2) == "in") p += $i } }
            END { print c + 0, p + 0 }')
echo "soak: $complete levels complete in $played minutes in levels"
stalled=0
if [ "$complete" -eq 0 ] && [ "$played" -ge 15 ]; then
    echo "soak: no level complete in $played minutes in levels: the bot no longer finishes one" >&2
    stalled=1
fi
echo "soak: $failed of $jobs process(es) failed"
[ $failed -eq 0 ] && [ $stalled -eq 0 ]
