# Thin wrapper over the CMake presets; every target installs missing packages first.
JOBS ?= $(shell nproc)

.PHONY: all deps build release run test test-asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/default/app/orbilume

test: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan -j $(JOBS)
	ctest --preset debug-asan -j $(JOBS)

bench: release
	./build/release/bench/orbilume_bench

clean:
	rm -rf build
