#!/usr/bin/env bash
# Installs the built tree into a scratch prefix with cmake --install, then builds and runs a small
# program of its own against it through find_package(accessdb): the installed headers, library and
# package config are all another program gets.
# Usage: check-find-package.sh BUILD_DIR CONSUMER_SOURCE_DIR
set -euo pipefail
build="$1"
consumer="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" --component Development >"$scratch/install.log"
# Nothing of the source or build tree may be reachable: the consumer sees the prefix alone.
cmake -S "$consumer" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$scratch/configure.log" \
  || { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
"$scratch/build/consumer" "$scratch/items.accdb"
