# The commands people type: `make run`, `make test` and `make bench`. CMake
# does the real work in build/.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIDONAUT_BENCH=OFF >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game reads data/ relative to its working directory: this folder.
run: build
	./$(BUILD_DIR)/glidonaut

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds the benchmarks too and runs them all; the figures land in build/bench/.
bench: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIDONAUT_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	./$(BUILD_DIR)/bench/run_bench

clean:
	rm -rf $(BUILD_DIR)
