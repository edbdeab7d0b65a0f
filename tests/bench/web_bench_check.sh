#!/bin/sh
# The WebAssembly bench against the native one: both searches of the levels (node-exact and pruned, one
# thread) and Strong's must count the same nodes on the suite, which shows that the port plays exactly as
# the native engine.
# usage: web_bench_check.sh NATIVE_BENCH WASM_BENCH_JS
set -eu
native=$1
wasm=$2

# The levels' total, or Strong's (its signature).
total() {
  sed -n 's/^\(Total nodes[^:]*\|Nodes searched\): *\([0-9][0-9]*\)$/\2/p'
}

status=0
for search in --node-exact "" --strong; do
  # shellcheck disable=SC2086 # the empty search option is meant to vanish
  native_out=$("$native" --single $search)
  # shellcheck disable=SC2086
  wasm_out=$(node "$wasm" --single $search)
  native_total=$(printf '%s\n' "$native_out" | total)
  wasm_total=$(printf '%s\n' "$wasm_out" | total)
  native_nps=$(printf '%s\n' "$native_out" | sed -n 's/^Nodes\( per \|\/\)second: *//p')
  wasm_nps=$(printf '%s\n' "$wasm_out" | sed -n 's/^Nodes\( per \|\/\)second: *//p')
  label=${search:-pruned}
  echo "--single ${label#--}: native $native_total nodes ($native_nps per second), WebAssembly $wasm_total nodes ($wasm_nps per second)"
  if [ -z "$native_total" ] || [ "$native_total" != "$wasm_total" ]; then
    echo "the WebAssembly bench counts other nodes than the native one" >&2
    status=1
  fi
done
exit $status
