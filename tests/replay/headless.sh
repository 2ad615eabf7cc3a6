#!/usr/bin/env bash
# headless.sh CROAKTOWN ASSETS: a console session of level 1 recorded and replayed to its hash;
# --until stops with the console open; a scene value changed parts the replay at a frame,
# naming an object; a cut file, another format version and a damaged record are refused
# with their byte; a bot's run replays too.
set -uo pipefail
bin=$1 assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$dir/session.txt" <<'TXT'
set pref.tutorial 1
set global.activeLevel 1
load GamePlay
frames 20
press /HUD/ObjBox/ObjOkBtn
axis Vertical 1
key space
frames 150
axis Horizontal -0.5
frames 60
axis Vertical off
frames 30
hash
TXT
"$bin" --headless --assets "$assets" --data-dir "$dir/data" --seed 11 --script "$dir/session.txt" \
    --record "$dir/a.ctrec" >"$dir/rec.out" 2>/dev/null || fail "the recorded session failed"
recorded=$(grep -o '"value":"[0-9a-f]\{16\}"' "$dir/rec.out" | tail -1 | cut -d'"' -f4)
grep -q "^record: 26[0-9] frames, .* 0 press, 8 console .* hash $recorded" "$dir/rec.out" ||
    fail "no record line with the session's hash $recorded: $(tail -2 "$dir/rec.out")"

"$bin" --headless --assets "$assets" --replay "$dir/a.ctrec" >"$dir/play.out" 2>&1 ||
    fail "the replay did not reach the hash: $(cat "$dir/play.out")"
grep -q "hash $recorded, recorded $recorded: equal" "$dir/play.out" ||
    fail "the replay does not report the equal hash: $(cat "$dir/play.out")"
echo "PASS: replayed to $recorded"

printf 'get time.now\n' | "$bin" --headless --assets "$assets" --replay "$dir/a.ctrec" --until 120 \
    >"$dir/until.out" 2>/dev/null || fail "--until failed"
grep -q "stopped at frame 120 of" "$dir/until.out" || fail "--until: $(cat "$dir/until.out")"
grep -q '^{"ok":true,"value":' "$dir/until.out" || fail "--until: the console did not answer"
echo "PASS: --until stops at frame 120 with the console open"

# People walk a little faster in this copy of the assets: a field no frame's sketch holds, so the
# replay finds the object at the end.
cp -r "$assets" "$dir/assets"
sed -i 's/"speed": 3.6/"speed": 3.9/g' "$dir/assets/scenes/GamePlay.json"
"$bin" --headless --assets "$dir/assets" --replay "$dir/a.ctrec" >"$dir/part.out" 2>&1 &&
    fail "a replay on other assets reported success: $(cat "$dir/part.out")"
grep -q "the end state differs" "$dir/part.out" || fail "no parting: $(cat "$dir/part.out")"
grep -q "first object that differs (at frame [0-9]*): /.*: a field of its components differs" "$dir/part.out" ||
    fail "no object named: $(cat "$dir/part.out")"
echo "PASS: $(grep -h "first object" "$dir/part.out")"

size=$(stat -c %s "$dir/a.ctrec")
refused() {  # refused FILE TEXT: the replay exits non-zero and says TEXT
    "$bin" --headless --assets "$assets" --replay "$1" >"$dir/bad.out" 2>&1 && fail "$1 was played"
    grep -qF -- "$2" "$dir/bad.out" || fail "$(basename "$1"): wanted \"$2\", got: $(cat "$dir/bad.out")"
}
head -c $((size - 7)) "$dir/a.ctrec" >"$dir/cut.ctrec"
refused "$dir/cut.ctrec" "byte $((size - 7)): the file is cut short"
cp "$dir/a.ctrec" "$dir/v2.ctrec"
printf '\x02' | dd of="$dir/v2.ctrec" bs=1 seek=8 conv=notrunc status=none
refused "$dir/v2.ctrec" "byte 8: a recording of format version 2; this build reads version 1 only"
cp "$dir/a.ctrec" "$dir/bad.ctrec"
printf 'X' | dd of="$dir/bad.ctrec" bs=1 seek=$((size / 2)) conv=notrunc status=none
refused "$dir/bad.ctrec" "(its checksum differs)"
echo "PASS: cut, foreign-version and damaged files refused with their byte"

"$bin" --autoplay 1 --seed 3 --assets "$assets" --record "$dir/bot.ctrec" >"$dir/bot.out" 2>&1 ||
    fail "the bot's run failed: $(tail -3 "$dir/bot.out")"
bothash=$(sed -n 's/^record: .* hash \([0-9a-f]*\)$/\1/p' "$dir/bot.out")
[ -n "$bothash" ] || fail "the bot's run wrote no recording: $(tail -3 "$dir/bot.out")"
"$bin" --headless --assets "$assets" --replay "$dir/bot.ctrec" >"$dir/botplay.out" 2>&1 ||
    fail "the bot's replay parted: $(cat "$dir/botplay.out")"
grep -q "hash $bothash, recorded $bothash: equal" "$dir/botplay.out" || fail "$(cat "$dir/botplay.out")"
echo "PASS: the bot's run ($(sed -n 's/^record: \([0-9]*\) frames, \([0-9]*\) bytes.*/\1 frames, \2 bytes/p' "$dir/bot.out")) replayed to $bothash"
