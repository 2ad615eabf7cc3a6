#!/usr/bin/env bash
# lint.sh: fails, naming the file, on any source under src tests bench tools that
# clang-format would change (.clang-format at the root holds the house style).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
if ! git ls-files -z --cached --others --exclude-standard -- src tests bench tools |
    grep -z -E '\.(cpp|h)$' |
    xargs -0 -r -n 40 -P "$jobs" clang-format --dry-run -Werror; then
  echo "lint.sh: the files named above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
