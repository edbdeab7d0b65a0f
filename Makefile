# The entry points for a fresh clone: `make run` builds and starts the engine, `make play` a game
# against it on a drawn board, `make test` builds and runs every test through ctest; all build in
# build/. The quality gates follow below.
BUILD_DIR := build

.PHONY: build run play test clean install package review-speed test-asan test-tsan fuzz-build fuzz fuzz-run fuzz-records \
  fuzz-records-run format format-check windows test-wine

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j2

run: build
	./$(BUILD_DIR)/pbrain-quintet

# A game on a drawn board in this terminal: you (black) against the engine; PLAY_FLAGS for more options.
PLAY_FLAGS ?=
play: build
	./$(BUILD_DIR)/quintet-play $(PLAY_FLAGS)

# Tests run TEST_JOBS at a time (one a core); the few that need the machine to themselves are marked
# RUN_SERIAL in tests/CMakeLists.txt.
TEST_JOBS ?= $(shell nproc 2>/dev/null || echo 2)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(TEST_JOBS)

clean:
	rm -rf $(BUILD_DIR)

# The five programs into PREFIX/bin (the licence into PREFIX/share/doc/quintet); `make package` builds
# their .deb in build/.
PREFIX ?= /usr/local

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack

# The review's speed: a 107-move record reviewed at the engine's depth, three runs, each run's wall and
# CPU time (docs/performance.md, "The review's speed"). REVIEW_FLAGS passes options, e.g. --depth 9.
REVIEW_FLAGS ?=
review-speed: build
	@for run in 1 2 3; do \
	  bash -c 'TIMEFORMAT="%R s wall, %U s user"; time ./$(BUILD_DIR)/quintet-review $(REVIEW_FLAGS) src/review/games/crowded-107.psq >/dev/null'; \
	done

# The Windows brains, cross-compiled with mingw-w64 into build-win64/, and their release ZIPs in dist/, one
# brain each (docs/development.md, "Builds"). The organisers take packages up to 8 MB.
WINDOWS_BUILD_DIR := build-win64
VERSION := $(shell sed -n 's/^project.Quintet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_PACKAGES := dist/quintet-$(VERSION)-win64.zip dist/quintet-strong-$(VERSION)-win64.zip
PACKAGE_LIMIT := 8388608

windows:
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DQUINTET_BUILD_TESTS=OFF
	cmake --build $(WINDOWS_BUILD_DIR) -j2
	@for package in $(WINDOWS_PACKAGES); do \
	  size=$$(stat -c %s $$package); echo "$$package: $$size bytes"; \
	  test $$size -lt $(PACKAGE_LIMIT) || { echo "$$package is over the organisers' 8 MB"; exit 1; }; \
	done

# The tests that drive the engine over pipes, run against both Windows brains under wine (one wine prefix).
test-wine: windows
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j2 --target protocol_tests
	tests/protocol/wine_pipe_tests.sh $(BUILD_DIR)/tests/protocol_tests $(WINDOWS_BUILD_DIR)/pbrain-quintet64.exe
	tests/protocol/wine_pipe_tests.sh $(BUILD_DIR)/tests/protocol_tests $(WINDOWS_BUILD_DIR)/pbrain-quintet-strong64.exe

# Quality gates (docs/development.md, "Quality gates"). Sanitizer builds keep their own build folders; any report
# stops the test that made it, and so fails the run. Their debug information is line tables only (-g1): a
# report's stack still names every function, file and line, and the builds take a good part less time.
SANITIZER_BUILD_TYPE := RelWithDebInfo
SANITIZER_CONFIGURE = -DCMAKE_BUILD_TYPE=$(SANITIZER_BUILD_TYPE) "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
export ASAN_OPTIONS ?= halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= halt_on_error=1:abort_on_error=1:print_stacktrace=1
export TSAN_OPTIONS ?= halt_on_error=1:abort_on_error=1:second_deadlock_stack=1

test-asan:
	cmake -S . -B build-asan $(SANITIZER_CONFIGURE) -DQUINTET_SANITIZE=address
	cmake --build build-asan -j2
	cd build-asan && ctest --output-on-failure -j$(TEST_JOBS)

test-tsan:
	cmake -S . -B build-tsan $(SANITIZER_CONFIGURE) -DQUINTET_SANITIZE=thread
	cmake --build build-tsan -j2
	cd build-tsan && ctest --output-on-failure -j$(TEST_JOBS)

# The protocol fuzzer: FUZZ_SECONDS of fuzzing (0 runs until stopped), FUZZ_FLAGS for more libFuzzer
# flags. New inputs go to build-fuzz/corpus, a failing input to build-fuzz/artifacts/.
FUZZ_SECONDS ?= 120
FUZZ_FLAGS ?=

FUZZ_CONFIGURE = cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ $(SANITIZER_CONFIGURE) \
	  -DQUINTET_BUILD_TESTS=OFF -DQUINTET_BUILD_FUZZ=ON

# Builds both fuzzers; fuzz-run and fuzz-records-run run one that is built already (CI runs the two at once).
fuzz-build:
	$(FUZZ_CONFIGURE)
	cmake --build build-fuzz --target command_loop_fuzzer record_reader_fuzzer -j2

# ASan's quarantine of freed memory, 256 MiB by default, is cut to 16 MiB for this fuzzer: more than three
# times what its largest input allocates (about 5 MiB), so a use after free within an input is still caught,
# and freed memory is used again instead of fresh pages that must be faulted in and filled. A
# quarantine_size_mb in ASAN_OPTIONS wins.
FUZZ_QUARANTINE_MB ?= 16

fuzz: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run

fuzz-run:
	mkdir -p build-fuzz/corpus build-fuzz/artifacts
	ASAN_OPTIONS="quarantine_size_mb=$(FUZZ_QUARANTINE_MB):$$ASAN_OPTIONS" ./build-fuzz/tests/fuzz/command_loop_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 \
	  -rss_limit_mb=2048 -dict=tests/fuzz/protocol.dict -artifact_prefix=build-fuzz/artifacts/ \
	  -print_final_stats=1 $(FUZZ_FLAGS) build-fuzz/corpus tests/fuzz/corpus

# The record fuzzer: the game layer's .psq and SGF readers for FUZZ_SECONDS, with its own corpus folder
# (build-fuzz/records-corpus) and the same artifacts folder.
fuzz-records: fuzz-build
	@$(MAKE) --no-print-directory fuzz-records-run

fuzz-records-run:
	mkdir -p build-fuzz/records-corpus build-fuzz/artifacts
	./build-fuzz/tests/fuzz/record_reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=5 \
	  -rss_limit_mb=2048 -dict=tests/fuzz/records.dict -artifact_prefix=build-fuzz/artifacts/ \
	  -print_final_stats=1 $(FUZZ_FLAGS) build-fuzz/records-corpus tests/fuzz/records

FORMAT_FILES = $(shell find src tests -name '*.h' -o -name '*.cpp' | sort)

format:
	clang-format -i $(FORMAT_FILES)

format-check:
	clang-format --dry-run --Werror $(FORMAT_FILES)

# The browser build (README, "In the browser"): the engine compiled to WebAssembly with emscripten into
# build-web/, and the site in dist/web/ (the page's files from web/ and the engine module), which must
# stay under 2 MB. Emscripten's optimiser runs on node and takes its parser from Debian's node packages.
WEB_BUILD_DIR := build-web
WEB_DIST := dist/web
WEB_LIMIT := 2097152
export NODE_PATH ?= /usr/share/nodejs

.PHONY: web web-engine test-web-bench test-web-engine

web-engine:
	emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQUINTET_BUILD_TESTS=OFF
	cmake --build $(WEB_BUILD_DIR) -j2

web: web-engine
	rm -rf $(WEB_DIST)
	mkdir -p $(WEB_DIST)
	find web -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.css' -o -name '*.webmanifest' -o -name '*.svg' \) -exec cp {} $(WEB_DIST)/ \;
	cp $(WEB_BUILD_DIR)/quintet-engine.js $(WEB_BUILD_DIR)/quintet-engine.wasm $(WEB_DIST)/
	@# Every file the page loads after its start carries the build's name, the hash of the site's files.
	node web/build-site.mjs $(WEB_DIST)
	@size=$$(du -sb $(WEB_DIST) | cut -f1); echo "$(WEB_DIST): $$size bytes"; \
	  test $$size -lt $(WEB_LIMIT) || { echo "$(WEB_DIST) is over 2 MB"; exit 1; }

# The WebAssembly bench must count the same nodes as the native one: the port is exact.
test-web-bench: web-engine
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j2 --target quintet-bench
	tests/bench/web_bench_check.sh ./$(BUILD_DIR)/quintet-bench $(WEB_BUILD_DIR)/quintet-bench.js

# The engine module under node, without a browser: protocol lines in, replies and decisions out.
test-web-engine: web-engine
	node tests/web/engine_module_test.mjs $(WEB_BUILD_DIR)/quintet-engine.js

# The page itself: web-serve serves dist/web on this machine only; web-test drives the page in Debian's
# chromium, headless, with playwright-core from web/package-lock.json; web-screenshot takes
# docs/web-screenshot.png again.
WEB_PORT ?= 8020

.PHONY: web-serve web-test web-screenshot web-node-modules web-startup-cost

web-serve: web
	@echo "Quintet in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory dist/web

web-node-modules:
	test -d web/node_modules/playwright-core || (cd web && npm ci --no-audit --no-fund)

# The page tests run a file per core at once (node's own default leaves one core idle); each file has its
# own server on a free port and its own browser profile.
# The test of two builds served at one address runs alone, after the others: with another file's browser
# beside it, a tab now and then missed the news of the next build's service worker.
PAGE_TESTS_ALONE := tests/builds.test.js
PAGE_TESTS := $(filter-out $(PAGE_TESTS_ALONE),$(patsubst web/%,%,$(wildcard web/tests/*.test.js)))

web-test: web web-node-modules
	cd web && node --test --test-concurrency=$(TEST_JOBS) $(PAGE_TESTS)
	cd web && node --test $(PAGE_TESTS_ALONE)

web-screenshot: web web-node-modules
	cd web && node tests/screenshot.js ../docs/web-screenshot.png

# What a new game's first reply costs beyond its search, printed (a figure, not a test).
web-startup-cost: web web-node-modules
	cd web && node tests/startup-cost.mjs
