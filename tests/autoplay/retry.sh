#!/usr/bin/env bash
# A level the bot cannot win (a rogue client no blow can fell) is tried once
# more from the level choice, and the second miss fails the run.
# usage: retry.sh CROAKTOWN_BINARY ASSETS_DIR
bin=$1 assets=$2
source "$(dirname "$0")/lib.sh"

cp -r "$assets" "$dir/assets"
python3 - "$dir/assets/scenes/GamePlay.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)
tough = 0
for top in scene["objects"]:
    for o in walk(top):
        if o.get("name") == "Client":
            for c in o["components"]:
                if c["type"] == "EnemyAI2":
                    c["currentHealth"] = 1000000
                    tough += 1
assert tough == 1, "no rogue client in the scene"
json.dump(scene, open(path, "w"))
PY
assets=$dir/assets
mkdir -p "$dir/data"
printf 'set pref.unlockedLevels 4\n' | "$bin" --headless --scene MainMenu --data-dir "$dir/data" --assets "$assets" >/dev/null
"$bin" --headless --autoplay 4 --data-dir "$dir/data" --assets "$assets" --seed 3 > "$dir/retry.txt" 2>&1
code=$?
cat "$dir/retry.txt"
[ $code -ne 0 ] || fail "a level lost twice ended the run with 0"
wants "$dir/retry.txt" "level 4 failed; tries again from the level choice" "presses Levels on the fail panel" \
    "presses level 4" "level 4 failed a second time; the run ends" "autoplay: 0 of 1 levels complete"
[ "$(grep -c 'fights Client' "$dir/retry.txt")" = 2 ] || fail "the client was not fought in both tries"
grep -qF "level 4 complete" "$dir/retry.txt" && fail "an unwinnable level was reported complete"
echo "PASS: one retry from the level choice, then the run fails"
