# Two entry points for a fresh clone: `make run` builds and starts the engine, `make test` builds and
# runs every test through ctest. Both build in build/.
BUILD_DIR := build

.PHONY: build run test clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j2

run: build
	./$(BUILD_DIR)/pbrain-quintet

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

clean:
	rm -rf $(BUILD_DIR)
