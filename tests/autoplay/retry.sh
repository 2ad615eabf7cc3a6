#!/usr/bin/env bash
# A level the bot cannot win (a rogue client no blow can fell) is tried once
# more from the level choice, and the second miss fails the run: once when
# the gangsters beat the hero (the fail panel's way back), once when a scene
# without a clock lets the level run past its time (the pause panel's way).
# usage: retry.sh CROAKTOWN_BINARY ASSETS_DIR
bin=$1 assets=$2
source "$(dirname "$0")/lib.sh"

# fixture NAME CHANGES...: a copy of the assets whose gameplay scene has the
# rogue client unbeatable, plus "immortal" (the hero takes no harm) and
# "noclock" (the level's clock is switched off).
fixture() {
    local name=$1; shift
    cp -r "$assets" "$dir/$name"
    python3 - "$dir/$name/scenes/GamePlay.json" "$@" <<'PY'
import json, sys
path, changes = sys.argv[1], sys.argv[2:]
scene = json.load(open(path))
def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)
done = set()
for top in scene["objects"]:
    for o in walk(top):
        for c in list(o.get("components", [])):
            if o.get("name") == "Client" and c["type"] == "EnemyAI2":
                c["currentHealth"] = 1000000
                done.add("client")
            if "immortal" in changes and o.get("name") == "Player" and c["type"] == "HealthController":
                c["immortal"] = True
                done.add("immortal")
            if "noclock" in changes and c["type"] == "Timer":
                o["active"] = False
                done.add("noclock")
assert done == {"client", *changes}, f"the scene has no place for {set(changes) - done}"
json.dump(scene, open(path, "w"))
PY
}

# case NAME WHY WAY_BACK CHANGES...
case_() {
    local name=$1 why=$2 way=$3; shift 3
    fixture "$name" "$@"
    mkdir -p "$dir/$name.data"
    printf 'set pref.unlockedLevels 4\n' | "$bin" --headless --scene MainMenu --data-dir "$dir/$name.data" --assets "$dir/$name" >/dev/null
    "$bin" --headless --autoplay 4 --data-dir "$dir/$name.data" --assets "$dir/$name" --seed 3 > "$dir/$name.txt" 2>&1
    code=$?
    cat "$dir/$name.txt"
    [ $code -ne 0 ] || fail "$name: a level lost twice ended the run with 0"
    wants "$dir/$name.txt" "level 4 $why; tries again from the level choice" "$way" \
        "presses level 4" "level 4 $why a second time; the run ends" "autoplay: 0 of 1 levels complete"
    [ "$(grep -c 'fights Client' "$dir/$name.txt")" = 2 ] || fail "$name: the client was not fought in both tries"
    if grep -qF "level 4 complete" "$dir/$name.txt"; then fail "$name: an unwinnable level was reported complete"; fi
}

case_ beaten "failed" "presses Levels on the fail panel"
grep -qF "the fail panel is up: his health ran out" "$dir/beaten.txt" || fail "beaten: no word of his health"
case_ overdue "not complete within its time limit" "presses Main Menu on the pause panel" immortal noclock
echo "PASS: one retry from the level choice, then the run fails"
