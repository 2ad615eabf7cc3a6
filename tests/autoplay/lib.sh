# Shared by the autoplay checks: a scratch folder, failing with a reason, and
# the saved state read back the way the console reads it.
set -uo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# prefs DATA_DIR KEY...: the stored values, one a line ("" for a missing key).
prefs() {
    local d=$1; shift
    local cmds=""
    for k in "$@"; do cmds+="get pref.$k"$'\n'; done
    printf '%s' "$cmds" | "$bin" --headless --scene MainMenu --data-dir "$d" --assets "$assets" |
        sed 's/.*"value":\([0-9-]*\).*/\1/; s/.*"value":null.*//'
}

# wants FILE TEXT...: every text is in the transcript.
wants() {
    local f=$1; shift
    for want in "$@"; do grep -qF -- "$want" "$f" || fail "$(basename "$f") has no \"$want\""; done
}

# The end of the story: level 10 open and the nine rewards in the bank.
story_done() {
    local unlocked cash
    { read -r unlocked; read -r cash; } < <(prefs "$1" unlockedLevels currency)
    [ "$unlocked" = "10" ] || fail "unlockedLevels is '$unlocked', not 10"
    [ "$cash" -ge 2900 ] 2>/dev/null || fail "currency is '$cash', below the nine rewards (2,900)"
    echo "PASS: unlockedLevels $unlocked, currency $cash"
}

# Each level's end, the story's milestones, some fighting, no error line.
story_told() {
    local f=$1
    for l in 1 2 3 4 5 6 7 8 9; do wants "$f" "level $l complete"; done
    wants "$f" "Goto the nearest Phone Booth" "Steal the Classic Car" "Beat Up the Rogue Client and his Thugs" \
        "Kill 9 Russian Mafia Members" "presses the enter button" "fights Client" "takes the Assault Rifle" \
        "Traitor is down" "throws a grenade at" "punches " "cash +500"
    if grep -q '^\[.*\] error: ' "$f"; then fail "error lines during the run"; fi
}
