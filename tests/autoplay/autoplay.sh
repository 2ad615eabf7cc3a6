#!/usr/bin/env bash
# The bot plays levels 1 to 3 on a fresh data folder: each level ends complete,
# level 4 opens and the three rewards are in the bank. Then it plays levels 1
# and 2 again from the intro, through the menu and the level choice.
# usage: autoplay.sh CROAKTOWN_BINARY ASSETS_DIR
set -uo pipefail
bin=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Ranges it cannot play are refused before anything runs.
for bad in 0-3 3-1 10 1-x -2; do
    "$bin" --autoplay "$bad" --assets "$assets" --data-dir "$dir/bad" >/dev/null 2>&1 && fail "--autoplay '$bad' was accepted"
done
[ -e "$dir/bad" ] && fail "a refused run wrote a data folder"

"$bin" --autoplay 1-3 --data-dir "$dir/data" --assets "$assets" --seed 7 > "$dir/transcript" 2>&1
code=$?
cat "$dir/transcript"
[ $code -eq 0 ] || fail "the autoplay exited with $code"
for want in "level 1 complete" "level 2 complete" "level 3 complete" "Goto the nearest Phone Booth" \
            "Now Park this Car in Roode's Station" "Steal the Classic Car" "presses the enter button"; do
    grep -qF "$want" "$dir/transcript" || fail "the transcript has no \"$want\""
done
grep -q '^\[.*\] error: ' "$dir/transcript" && fail "error lines during the run"

# A data folder that cannot be written: the run says its progress is not stored and fails.
echo "in the way" > "$dir/plainfile"
"$bin" --autoplay 1 --data-dir "$dir/plainfile/data" --assets "$assets" --seed 7 > "$dir/unsaved" 2>&1
code=$?
[ $code -ne 0 ] || { cat "$dir/unsaved"; fail "an autoplay whose saves all failed exited 0"; }
grep -qF "the final state was not stored" "$dir/unsaved" || { cat "$dir/unsaved"; fail "no word that the final state was not stored"; }

# The saved state, read back the way the console reads it.
state=$(printf 'get pref.unlockedLevels\nget pref.currency\n' | "$bin" --headless --data-dir "$dir/data" --assets "$assets")
unlocked=$(echo "$state" | sed -n 1p | sed 's/.*"value":\([0-9-]*\).*/\1/')
cash=$(echo "$state" | sed -n 2p | sed 's/.*"value":\([0-9-]*\).*/\1/')
[ "$unlocked" = "4" ] || fail "unlockedLevels is '$unlocked', not 4 ($state)"
[ "$cash" -ge 500 ] 2>/dev/null || fail "currency is '$cash', below 100 + 200 + 200 ($state)"
echo "PASS: unlockedLevels $unlocked, currency $cash"

# Through the front door: from the intro on a fresh data folder, consent
# given, each level reached by the menu's and the level choice's buttons.
"$bin" --from-intro --assets "$assets" --data-dir "$dir/bad2" >/dev/null 2>&1 && fail "--from-intro without --autoplay was accepted"
"$bin" --autoplay 1-2 --from-intro --data-dir "$dir/front" --assets "$assets" --seed 7 > "$dir/front.txt" 2>&1
code=$?
cat "$dir/front.txt"
[ $code -eq 0 ] || fail "the autoplay from the intro exited with $code"
for want in "the intro plays" "main menu" "presses Accept on the privacy question" "presses level 1" \
            "level 1 complete" "presses Levels on the complete panel" "presses level 2" "level 2 complete"; do
    grep -qF "$want" "$dir/front.txt" || fail "the front-door transcript has no \"$want\""
done
grep -q '^\[.*\] error: ' "$dir/front.txt" && fail "error lines during the front-door run"
state=$(printf 'get pref.privacy\nget pref.entryCheck\nget pref.unlockedLevels\n' | "$bin" --headless --scene MainMenu --data-dir "$dir/front" --assets "$assets" | tr -d '\n')
[ "$state" = '{"ok":true,"value":1}{"ok":true,"value":1}{"ok":true,"value":3}' ] || fail "after the front-door run: $state"
echo "PASS: through the intro, the menu and the level choice"
