#!/usr/bin/env bash
# scripts/check-format.sh: fails when a tracked C++ source differs from what
# clang-format makes of it with the project's .clang-format; lists the places.
# Format them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
