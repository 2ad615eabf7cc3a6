#!/usr/bin/env bash
# window.sh CROAKTOWN ASSETS: a short session of level 1 played in the window on an X server of
# its own, keys and mouse sent through the window's events (xdotool), recorded, then replayed
# without a window to the same hash; the part kept by the developer key (F8) on the way too.
set -uo pipefail
bin=$1 assets=$2
dir=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/install-deps.sh)"

# The server picks a free display and writes its number to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <&3 || fail "Xvfb did not start"
export DISPLAY=":$number"

printf 'set pref.tutorial 1\nset global.activeLevel 1\nload GamePlay\n' >"$dir/setup.txt"
"$bin" --assets "$assets" --data-dir "$dir/data" --seed 21 --script "$dir/setup.txt" \
    --record "$dir/w.ctrec" >"$dir/game.out" 2>"$dir/game.err" &
game=$!
win=$(xdotool search --sync --onlyvisible --name Croaktown 2>/dev/null | head -1)
[ -n "$win" ] || fail "no window came up: $(cat "$dir/game.err")"
sleep 1
xdotool mousemove --window "$win" 640 500 click 1   # the objective box's OK
sleep 0.5
xdotool keydown w
sleep 1
xdotool mousemove_relative -- 60 0
sleep 0.3
xdotool keyup w keydown d
sleep 0.5
xdotool keyup d key space
sleep 0.3
xdotool key F8
sleep 0.3
xdotool click 1
sleep 0.5
xdotool key grave
sleep 0.3
xdotool type quit
xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the window did not quit from its console"
wait "$game" || fail "the windowed session failed: $(cat "$dir/game.err")"
game=""
hash=$(grep "^record: .* in $dir/w.ctrec, hash" "$dir/game.out" | sed 's/.* hash //')
[ -n "$hash" ] || fail "no recording was written: $(cat "$dir/game.out" "$dir/game.err")"
frames=$(grep "^record: .* in $dir/w.ctrec, hash" "$dir/game.out" | sed 's/^record: \([0-9]*\) frames.*/\1/')
[ "$frames" -gt 100 ] || fail "only $frames frames were recorded"
# The keys and the mouse came through the window's events onto the tape.
read -r keys pointer < <(grep "in $dir/w.ctrec," "$dir/game.out" |
    sed -n 's/^record: .* \([0-9]*\) key, \([0-9]*\) pointer,.*/\1 \2/p')
[ "${keys:-0}" -ge 6 ] || fail "only ${keys:-0} key inputs were recorded: $(cat "$dir/game.out")"
[ "${pointer:-0}" -ge 3 ] || fail "only ${pointer:-0} pointer inputs were recorded: $(cat "$dir/game.out")"

"$bin" --headless --assets "$assets" --replay "$dir/w.ctrec" >"$dir/play.out" 2>&1 ||
    fail "the headless replay parted from the window's session: $(cat "$dir/play.out")"
grep -q "hash $hash, recorded $hash: equal" "$dir/play.out" || fail "$(cat "$dir/play.out")"
echo "PASS: $(grep '^record:' "$dir/game.out" | tail -1)"

kept=$(ls "$dir"/data/recordings/session-*.ctrec 2>/dev/null | head -1)
[ -n "$kept" ] || fail "F8 kept nothing: $(cat "$dir/game.out")"
keptHash=$(grep "^record: .* in $kept, hash" "$dir/game.out" | sed 's/.* hash //')
keptFrames=$(grep "^record: .* in $kept, hash" "$dir/game.out" | sed 's/^record: \([0-9]*\) frames.*/\1/')
[ -n "$keptHash" ] && [ "$keptFrames" -lt "$frames" ] || fail "F8's recording: $(cat "$dir/game.out")"
"$bin" --headless --assets "$assets" --replay "$kept" >"$dir/kept.out" 2>&1 ||
    fail "the session kept by F8 parted: $(cat "$dir/kept.out")"
grep -q "hash $keptHash, recorded $keptHash: equal" "$dir/kept.out" || fail "$(cat "$dir/kept.out")"
echo "PASS: F8 kept the first $keptFrames frames; they replay to $keptHash"
echo "PASS: $(grep 'equal\|wall time' "$dir/play.out" | tr '\n' ' ')"
