#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks with the given Google Benchmark flags.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh release croaktown_bench >&2
exec ./build/release/bench/croaktown_bench "$@"
