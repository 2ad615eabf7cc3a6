#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: configure once, then build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
# Hold back new compile jobs while the machine is already loaded (several builds at once).
limit=(-- -l "$((jobs + 2))")
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" -j "$jobs" --target "$@" "${limit[@]}"
else
  cmake --build --preset "$preset" -j "$jobs" "${limit[@]}"
fi
ln -sf "build/$preset/compile_commands.json" compile_commands.json 2>/dev/null || true
