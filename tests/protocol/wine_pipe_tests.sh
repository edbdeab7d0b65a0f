#!/usr/bin/env bash
# Runs the tests that drive the engine over pipes against the Windows brain under wine.
# usage: wine_pipe_tests.sh PROTOCOL_TESTS ENGINE_EXE [GTEST_FILTER]
# The paths must hold no blank: the tests split the engine command at blanks.
set -euo pipefail

tests=$(realpath "$1")
engine=$(realpath "$2")
filter=${3:-Executable.*:Games.*}

# A wine prefix of its own beside the brain, unless one is given: no other wine user's settings or
# server are touched, and stopping the server below stops only this one.
export WINEPREFIX=${WINEPREFIX:-$(dirname "$engine")/wine-prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer on the first start

mkdir -p "$WINEPREFIX"  # the server starts only in a prefix that exists

# One persistent server for every engine the tests start; without it each start brings up its own,
# and that costs seconds. Its output must not hold the caller's pipes open.
wineserver -p </dev/null >/dev/null 2>&1 || true  # one left running in this prefix serves as well
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# Creating the prefix takes seconds on the first run; done here, so no test's timeout pays for it.
started=$SECONDS
wineboot -i </dev/null >/dev/null 2>&1
echo "wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"

# Three rounds: a wake-up that the Windows runtime loses stalls a game only now and then.
QUINTET_ENGINE_COMMAND="wine $engine" "$tests" --gtest_filter="$filter" --gtest_repeat=3
