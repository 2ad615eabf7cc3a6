#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks with the given Google Benchmark flags:
# croaktown_bench, then the drawing benchmarks (croaktown_render_bench), which get an Xvfb
# screen of their own (big enough for the 1920 x 1080 frame) when there is no display.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh release croaktown_bench >&2
bin=build/release/bench
# A filter that names nothing in a program skips that program instead of failing.
matches() { [ -n "$("$@" --benchmark_list_tests 2>/dev/null)" ]; }
if matches "$bin/croaktown_bench" "$@"; then
  "$bin/croaktown_bench" "$@"
fi
if ./scripts/build.sh release croaktown_render_bench >&2 2>/dev/null && [ -x "$bin/croaktown_render_bench" ]; then
  if matches "$bin/croaktown_render_bench" "$@"; then
    if [ -n "${DISPLAY:-}" ]; then
      "$bin/croaktown_render_bench" "$@"
    else
      xvfb-run -a -s '-screen 0 1920x1080x24' "$bin/croaktown_render_bench" "$@"
    fi
  fi
else
  echo "bench.sh: no window build here, so the drawing benchmarks were skipped" >&2
fi
