#!/usr/bin/env bash
# Kill test: the game saves in a loop (and plays the autoplay), is killed with SIGKILL at random
# moments and started again on the same data folder. Every save the console acknowledged must
# still be there, and the store must always open without an error.
# usage: killtest.sh [--kills N] [--seed S] [--bin CROAKTOWN] [--assets DIR] [--keep DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
kills=200 seed=1 bin="$root/build/release/src/croaktown" assets="$root/assets" keep=""
while [ $# -gt 0 ]; do
    case $1 in
        --kills) kills=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --assets) assets=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        *) echo "killtest: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
[ -x "$bin" ] || { echo "killtest: no game binary at $bin (build it first)" >&2; exit 2; }
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[ -z "$keep" ] && trap 'rm -rf "$work"' EXIT
data="$work/data"
RANDOM=$seed

acked_total=0 lost=0 unreadable=0 save_errors=0 autoplays=0 start_timeouts=0
declare -A acked   # run number -> highest value whose save was acknowledged
prev=""            # last console run, checked by the next one

fail_line() { echo "killtest: $*" >&2; }

# Store trouble shows as an error line about the store or a moved-aside file.
check_store() {
    local err=$1 run=$2
    if grep -q "preferences store" "$err" || compgen -G "$data/*.corrupt-*" >/dev/null; then
        unreadable=$((unreadable + 1))
        fail_line "run $run: the store did not open cleanly: $(grep "preferences store" "$err" | head -1)"
        mkdir -p "$work/unreadable-$run"
        mv "$data"/*.corrupt-* "$work/unreadable-$run/" 2>/dev/null
    fi
}

for ((run = 1; run <= kills; run++)); do
    out="$work/out" err="$work/err"
    : >"$out"
    : >"$err"
    if ((run % 10 == 0)); then
        # The autoplay saves at its own moments (cash, level ends); kill it somewhere in its run.
        autoplays=$((autoplays + 1))
        "$bin" --autoplay 1-3 --seed "$run" --data-dir "$data" --assets "$assets" </dev/null >"$out" 2>"$err" &
        pid=$!
        sleep "$((RANDOM % 4)).$(printf '%03d' $((RANDOM % 1000)))"
    else
        # First the check of the previous run's last acknowledged save, then saves without end.
        awk -v r="$run" -v prev="$prev" 'BEGIN {
                if (prev != "") print "get pref.kt." prev; else print "get pref.kt.none";
                for (i = 1; ; i++) { print "set pref.kt." r " " i; print "save" } }' |
            "$bin" --headless --data-dir "$data" --assets "$assets" >"$out" 2>"$err" &
        pid=$!
        w=0
        while [ ! -s "$out" ] && [ $w -lt 6000 ]; do sleep 0.01; w=$((w + 1)); done
        if [ ! -s "$out" ]; then
            start_timeouts=$((start_timeouts + 1))
            fail_line "run $run: no answer within 60 s"
        fi
        sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check_store "$err" "$run"
    ((run % 10 == 0)) && continue

    # Only whole lines count: the last one may have been cut by the kill.
    answers=$(awk 'END { print NR }' "$out")
    [ -n "$(tail -c1 "$out")" ] && answers=$((answers - 1))
    first=$(head -1 "$out")
    if [ -n "$prev" ]; then
        got=$(echo "$first" | sed -n 's/^{"ok":true,"value":\([0-9]*\)}$/\1/p')
        want=${acked[$prev]}
        if [ "$want" -gt 0 ] && { [ -z "$got" ] || [ "$got" -lt "$want" ]; }; then
            lost=$((lost + 1))
            fail_line "run $run: run $prev had save $want acknowledged, the store has '${got:-$first}'"
        fi
    fi
    n=$(head -n "$answers" "$out" | grep -cx '{"ok":true,"value":true}')
    bad=$(head -n "$answers" "$out" | grep -c '"ok":false')
    save_errors=$((save_errors + bad))
    ((bad > 0)) && fail_line "run $run: $(head -n "$answers" "$out" | grep -m1 '"ok":false')"
    acked[$run]=$n
    acked_total=$((acked_total + n))
    prev=$run
done

# Last, every console run's acknowledged save, read back in one go.
{ for r in "${!acked[@]}"; do echo "get pref.kt.$r"; done; } >"$work/final.in"
"$bin" --headless --data-dir "$data" --assets "$assets" <"$work/final.in" >"$work/final.out" 2>"$work/err"
check_store "$work/err" final
paste -d' ' "$work/final.in" "$work/final.out" | while read -r _ key answer; do
    r=${key#pref.kt.}
    got=$(echo "$answer" | sed -n 's/^{"ok":true,"value":\([0-9]*\)}$/\1/p')
    if [ "${acked[$r]}" -gt 0 ] && { [ -z "$got" ] || [ "$got" -lt "${acked[$r]}" ]; }; then
        echo "lost $r"
    fi
done >"$work/final.lost"
final_lost=$(wc -l <"$work/final.lost")
lost=$((lost + final_lost))
((final_lost > 0)) && fail_line "final read: $(head -3 "$work/final.lost" | tr '\n' ' ')"

echo "killtest: $kills kills ($autoplays during the autoplay), $acked_total acknowledged saves," \
    "$lost lost, $unreadable unreadable stores, $save_errors failed saves, $start_timeouts starts without answer"
[ $lost -eq 0 ] && [ $unreadable -eq 0 ] && [ $save_errors -eq 0 ] && [ $start_timeouts -eq 0 ]
