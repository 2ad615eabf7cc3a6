#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: configure once, then build.
# A build that succeeded leaves a stamp per target list; while no file of the tree (nor the
# installed packages) is newer than it, the build is skipped, so a launch does not wait on
# ninja's check of every file and glob.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
tree=build/$preset
key=$*
stamp=$tree/.built-${key// /+}
stamp=${stamp%-}
changed() {
  [ ! -f "$1" ] ||
    [ -n "$(find . -mindepth 1 \( -path ./build -o -path ./.git -o -path ./compile_commands.json \) \
      -prune -o -newer "$1" -print -quit)" ] ||
    [ /var/lib/dpkg/status -nt "$1" ]
}
# A build of everything covers any target list.
if [ -f "$tree/build.ninja" ] && ! { changed "$stamp" && changed "$tree/.built"; }; then
  exit 0
fi
if [ ! -f "$tree/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
# Taken before the build, so a file saved while it runs is newer than the stamp.
touch "$tree/.building-$$"
trap 'rm -f "$tree/.building-$$"' EXIT
# Hold back new compile jobs while the machine is already loaded (several builds at once).
# The load average counts every core of the machine, so it is weighed against all of them.
# A build of two jobs is left alone: two compilers cannot crowd the machine, and while it is
# busy elsewhere the limit would hold a build pinned to two cores (taskset) to one job.
cores=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo "$jobs")
[ "$cores" -ge "$jobs" ] || cores=$jobs
limit=()
[ "$jobs" -le 2 ] || limit=(-- -l "$((cores + 2))")
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" -j "$jobs" --target "$@" "${limit[@]}"
else
  cmake --build --preset "$preset" -j "$jobs" "${limit[@]}"
fi
mv "$tree/.building-$$" "$stamp"
# For editors: the compile commands of each file, not of the batches the build compiles.
python3 scripts/file-commands.py "$tree/compile_commands.json" "$tree/compile_commands.files.json" \
  >/dev/null && ln -sf "$tree/compile_commands.files.json" compile_commands.json 2>/dev/null || true
