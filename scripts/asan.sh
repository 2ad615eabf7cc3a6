#!/usr/bin/env bash
# asan.sh: builds the asan preset (GCC, ASan+UBSan) and runs the whole test suite under it.
# Leak reports are suppressed only inside system libraries (scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh asan
. scripts/sanitizers.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 1800 "$@"
