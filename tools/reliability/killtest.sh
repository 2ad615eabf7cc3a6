#!/usr/bin/env bash
# Kill test: the game saves in a loop (and plays the autoplay), is killed with SIGKILL at random
# moments and started again on the same data folder. Every save the console acknowledged must
# still be there, and the store must always open without an error. Part of the rounds run two
# copies of the game on the folder at once: one holds it, the other must be refused its saves,
# and neither may undo what the other was told it kept.
# usage: killtest.sh [--kills N] [--seed S] [--pairs P] [--bin CROAKTOWN] [--assets DIR] [--keep DIR]
#   --pairs P: every P-th console round runs two copies (0: never; default 3)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
kills=200 seed=1 pairs=3 bin="$root/build/release/src/croaktown" assets="$root/assets" keep=""
while [ $# -gt 0 ]; do
    case $1 in
        --kills) kills=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --pairs) pairs=$2; shift 2 ;;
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
pair_rounds=0 refused_total=0 double_holders=0
declare -A acked   # key (RUN, or RUNb for a round's second copy) -> highest acknowledged save
pending=()         # keys whose acknowledged saves the next copy holding the folder reads back
refused_text="another copy of the game"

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

# start_copy KEY: a console copy that reads back the pending keys, then saves KEY without end.
start_copy() {
    local key=$1
    : >"$work/out.$key"
    : >"$work/err.$key"
    # Fed from a process substitution, so $! is the game itself.
    "$bin" --headless --data-dir "$data" --assets "$assets" >"$work/out.$key" 2>"$work/err.$key" \
        < <(awk -v k="$key" -v checks="${pending[*]}" 'BEGIN {
            n = split(checks, c, " "); if (n == 0) print "get pref.kt.none";
            for (j = 1; j <= n; j++) print "get pref.kt." c[j];
            for (i = 1; ; i++) { print "set pref.kt." k " " i; print "save" } }') &
    pids[$key]=$!
}

# wait_answer OUT RUN [PID]: until the copy answers; a copy that ended or hung without an answer
# is a failure, reported with how it ended and its first error line.
wait_answer() {
    local out=$1 run=$2 pid=${3:-} w=0
    while [ ! -s "$out" ] && [ $w -lt 6000 ]; do
        [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && break
        sleep 0.01
        w=$((w + 1))
    done
    if [ ! -s "$out" ]; then
        start_timeouts=$((start_timeouts + 1))
        local how="no answer within 60 s"
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            how="ended with status $? without an answer"
        fi
        fail_line "run $run: $how: $(head -c 300 "${out%/*}/err.${out##*/out.}" 2>/dev/null)"
    fi
}

for ((run = 1; run <= kills; run++)); do
    if ((run % 10 == 0)); then
        # The autoplay saves at its own moments (cash, level ends); kill it somewhere in its run.
        autoplays=$((autoplays + 1))
        "$bin" --autoplay 1-3 --seed "$run" --data-dir "$data" --assets "$assets" </dev/null >"$work/out" 2>"$work/err" &
        pid=$!
        sleep "$((RANDOM % 4)).$(printf '%03d' $((RANDOM % 1000)))"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        check_store "$work/err" "$run"
        continue
    fi

    declare -A pids=()
    keys=("$run")
    start_copy "$run"
    if ((pairs > 0 && run % pairs == 0)); then
        # Half the time the second copy starts before the first has answered, so either may be
        # the one that holds the folder.
        pair_rounds=$((pair_rounds + 1))
        ((RANDOM % 2)) && wait_answer "$work/out.$run" "$run" "${pids[$run]}"
        sleep "0.$(printf '%03d' $((RANDOM % 100)))"
        keys+=("${run}b")
        start_copy "${run}b"
    fi
    for key in "${keys[@]}"; do wait_answer "$work/out.$key" "$run" "${pids[$key]}"; done
    sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    # Killed in either order, the second a moment after the first.
    ((RANDOM % 2)) && [ ${#keys[@]} -eq 2 ] && keys=("${keys[1]}" "${keys[0]}")
    for key in "${keys[@]}"; do
        kill -9 "${pids[$key]}" 2>/dev/null
        wait "${pids[$key]}" 2>/dev/null
        sleep "0.0$((RANDOM % 10))"
    done

    verified=0 holders=0 fresh=()
    for key in "${keys[@]}"; do
        out="$work/out.$key"
        check_store "$work/err.$key" "$run"
        # Only whole lines count: the last one may have been cut by the kill.
        answers=$(awk 'END { print NR }' "$out")
        [ -n "$(tail -c1 "$out")" ] && answers=$((answers - 1))
        checks=$(( ${#pending[@]} > 0 ? ${#pending[@]} : 1 ))
        head -n "$answers" "$out" | tail -n +"$((checks + 1))" >"$work/saves"
        n=$(grep -cx '{"ok":true,"value":true}' "$work/saves")
        refused=$(grep '"ok":false' "$work/saves" | grep -c "$refused_text")
        bad=$(grep '"ok":false' "$work/saves" | grep -vc "$refused_text")
        refused_total=$((refused_total + refused))
        save_errors=$((save_errors + bad))
        ((bad > 0)) && fail_line "run $run ($key): $(grep '"ok":false' "$work/saves" | grep -vm1 "$refused_text")"
        if ((n > 0 && refused > 0)); then
            save_errors=$((save_errors + 1))
            fail_line "run $run ($key): saves both acknowledged and refused"
        fi
        ((n > 0)) && holders=$((holders + 1))
        # A copy that saved held the folder, so it read what was kept; a refused copy ran on
        # defaults and its reads say nothing.
        if ((n > 0 && refused == 0 && answers >= checks)); then
            verified=1
            i=0
            for p in "${pending[@]}"; do
                i=$((i + 1))
                got=$(sed -n "${i}p" "$out" | sed -n 's/^{"ok":true,"value":\([0-9]*\)}$/\1/p')
                if [ -z "$got" ] || [ "$got" -lt "${acked[$p]}" ]; then
                    lost=$((lost + 1))
                    fail_line "run $run ($key): key $p had save ${acked[$p]} acknowledged, the store has '${got:-$(sed -n "${i}p" "$out")}'"
                fi
            done
        fi
        acked[$key]=$n
        acked_total=$((acked_total + n))
        ((n > 0)) && fresh+=("$key")
    done
    if ((holders > 1)); then
        double_holders=$((double_holders + 1))
        fail_line "run $run: two copies had saves acknowledged at once"
    fi
    if ((verified)); then pending=("${fresh[@]}"); else pending+=("${fresh[@]}"); fi
    unset pids
done

# Last, every acknowledged save, read back in one go.
{ for k in "${!acked[@]}"; do echo "get pref.kt.$k"; done; } >"$work/final.in"
"$bin" --headless --data-dir "$data" --assets "$assets" <"$work/final.in" >"$work/final.out" 2>"$work/err"
check_store "$work/err" final
paste -d' ' "$work/final.in" "$work/final.out" | while read -r _ key answer; do
    k=${key#pref.kt.}
    got=$(echo "$answer" | sed -n 's/^{"ok":true,"value":\([0-9]*\)}$/\1/p')
    if [ "${acked[$k]}" -gt 0 ] && { [ -z "$got" ] || [ "$got" -lt "${acked[$k]}" ]; }; then
        echo "lost $k"
    fi
done >"$work/final.lost"
final_lost=$(wc -l <"$work/final.lost")
lost=$((lost + final_lost))
((final_lost > 0)) && fail_line "final read: $(head -3 "$work/final.lost" | tr '\n' ' ')"

echo "killtest: $kills kills ($autoplays during the autoplay, $pair_rounds with two copies)," \
    "$acked_total acknowledged saves, $lost lost, $unreadable unreadable stores," \
    "$save_errors failed saves, $refused_total refused to the second copy," \
    "$double_holders rounds with two saving copies, $start_timeouts starts without answer"
[ $lost -eq 0 ] && [ $unreadable -eq 0 ] && [ $save_errors -eq 0 ] && [ $start_timeouts -eq 0 ] &&
    [ $double_holders -eq 0 ]
