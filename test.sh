#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds, tidies what changed (scripts/tidy.sh) and
# runs every test; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
# Where a run's time goes: the seconds since the start as each step ends.
took() { echo "test.sh: $1 after $SECONDS s"; }
./scripts/install-deps.sh
./scripts/lint.sh
took "format check"
./scripts/build.sh release
took "release build"
./scripts/tidy.sh
took tidy
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600
took "release tests"

# The kill test on the release game while the clang ASan+UBSan tree builds; then the unit
# tests under the sanitizers in that tree (all but the window's: it has no window) and short
# runs of the reliability tools (tools/reliability): the fuzz targets, determinism (the release
# and the clang tree must replay alike), the soak (long enough in levels that some must end).
rel=tools/reliability
$rel/killtest.sh --kills 200 >build/killtest.log 2>&1 &
kill_pid=$!
./scripts/build.sh fuzz
took "clang tree build"
(. scripts/sanitizers.sh && ctest --test-dir build/fuzz --output-on-failure -j "$jobs" --timeout 600)
took "sanitized tests"
$rel/fuzz.sh --seconds 20 --no-build --out build/fuzz-runs
$rel/determinism.sh --runs 3 --level 1-4 --also build/fuzz/src/croaktown
$rel/soak.sh --minutes 30 --jobs "$jobs"
kill_ok=0
wait $kill_pid || kill_ok=$?
cat build/killtest.log
took "reliability runs"
[ $kill_ok -eq 0 ]
