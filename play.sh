#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game with the given arguments.
# With no display and no arguments it plays the headless demo.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh release croaktown >&2
args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display here, so the game plays its headless demo: a bot goes through the intro and the menus and plays levels 1 to 3 (run it where there is a display for the window)" >&2
  args=(--headless --demo --from-intro)
fi
exec ./build/release/src/croaktown --assets "$PWD/assets" "${args[@]}"
