#!/usr/bin/env bash
# Installs a build into a temporary prefix and runs the installed programs from there: the five of them
# are in bin/, both brains answer a manager, the other three start.
# usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in pbrain-quintet pbrain-quintet-strong quintet-play quintet-review quintet-bench; do
  if [[ ! -x $prefix/bin/$program ]]; then
    echo "FAIL: $program is not installed in bin/"
    ls -lR "$prefix"
    exit 1
  fi
done
[[ -f $prefix/share/doc/quintet/LICENSE ]] || { echo "FAIL: the licence is not installed"; exit 1; }

# Run from elsewhere, so nothing of the build folder can stand in for what was installed.
cd /
expected=$'OK\r\n10,10\r\n'
for brain in pbrain-quintet pbrain-quintet-strong; do
  reply=$(printf 'START 20\r\nBEGIN\r\nEND\r\n' | timeout 30 "$prefix/bin/$brain"; echo .)
  reply=${reply%.}
  if [[ $reply != "$expected" ]]; then
    echo "FAIL: the installed $brain answered:"
    printf '%s' "$reply" | od -c
    exit 1
  fi
done
"$prefix/bin/quintet-play" --help >/dev/null
"$prefix/bin/quintet-review" --help >/dev/null
"$prefix/bin/quintet-bench" --help 2>/dev/null
echo "installed into $prefix and ran from there"
