#!/usr/bin/env bash
# The bot plays the whole story, levels 1 to 9, on a fresh data folder.
# usage: story.sh CROAKTOWN_BINARY ASSETS_DIR SEED
bin=$1 assets=$2 seed=$3
source "$(dirname "$0")/lib.sh"

# Ranges it cannot play are refused before anything runs.
for bad in 0-3 3-1 11 1-x -2; do
    "$bin" --autoplay "$bad" --assets "$assets" --data-dir "$dir/bad" >/dev/null 2>&1 && fail "--autoplay '$bad' was accepted"
done
[ -e "$dir/bad" ] && fail "a refused run wrote a data folder"

"$bin" --headless --autoplay 1-9 --data-dir "$dir/data" --assets "$assets" --seed "$seed" > "$dir/story.txt" 2>&1
code=$?
cat "$dir/story.txt"
[ $code -eq 0 ] || fail "the autoplay exited with $code"
story_told "$dir/story.txt"
story_done "$dir/data"

# A data folder that cannot be written: the run says its progress is not stored and fails.
echo "in the way" > "$dir/plainfile"
"$bin" --autoplay 1 --data-dir "$dir/plainfile/data" --assets "$assets" --seed "$seed" > "$dir/unsaved" 2>&1
code=$?
[ $code -ne 0 ] || { cat "$dir/unsaved"; fail "an autoplay whose saves all failed exited 0"; }
wants "$dir/unsaved" "the final state was not stored"
echo "PASS: the story, levels 1 to 9"
