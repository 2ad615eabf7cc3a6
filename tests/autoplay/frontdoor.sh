#!/usr/bin/env bash
# The bot plays the whole story through the front door: from the intro on a
# fresh data folder, consent given, each level reached by the menu's and the
# level choice's buttons and left by the complete panel's Levels button.
# usage: frontdoor.sh CROAKTOWN_BINARY ASSETS_DIR SEED
bin=$1 assets=$2 seed=$3
source "$(dirname "$0")/lib.sh"

"$bin" --from-intro --assets "$assets" --data-dir "$dir/bad" >/dev/null 2>&1 && fail "--from-intro without --autoplay was accepted"
"$bin" --headless --autoplay 1-9 --from-intro --data-dir "$dir/front" --assets "$assets" --seed "$seed" > "$dir/front.txt" 2>&1
code=$?
cat "$dir/front.txt"
[ $code -eq 0 ] || fail "the autoplay from the intro exited with $code"
wants "$dir/front.txt" "the intro plays" "main menu" "presses Accept on the privacy question" \
    "presses Levels on the complete panel" "the gun shop asks"
for l in 1 2 3 4 5 6 7 8 9; do wants "$dir/front.txt" "presses level $l"; done
story_told "$dir/front.txt"
{ read -r privacy; read -r entry; } < <(prefs "$dir/front" privacy entryCheck)
[ "$privacy$entry" = "11" ] || fail "after the front-door run privacy '$privacy', entryCheck '$entry'"
story_done "$dir/front"
echo "PASS: the story through the intro, the menu and the level choice"
