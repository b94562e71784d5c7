#!/usr/bin/env bash
# tests/web/npm_ci.sh SOURCE_DIR TARGET_DIR: installs the npm packages pinned
# in SOURCE_DIR/package-lock.json into TARGET_DIR/node_modules with npm ci,
# unless that exact lock file was installed there already.
set -euo pipefail
source_dir=$1
target_dir=$2
stamp=$target_dir/node_modules/.installed-package-lock.json

if [ -f "$stamp" ] && cmp -s "$stamp" "$source_dir/package-lock.json"; then
  echo "npm packages are up to date in $target_dir"
  exit 0
fi
mkdir -p "$target_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target_dir/"
cd "$target_dir"
npm ci --no-audit --no-fund
cp package-lock.json "$stamp"
