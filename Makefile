# Quick start: `make play` runs the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_TIME ?= 60

.PHONY: deps configure build play test asan-test fuzz bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

# A window when a display exists, headless otherwise.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then build/bin/brawnly $(ARGS); \
	else echo "no display: running headless"; build/bin/brawnly --headless $(ARGS); fi

test: build
	@cd build && ctest --output-on-failure -j $(JOBS)

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_TIME seconds (one core each, one after another; FUZZ_PARALLEL=N
# runs N at once).
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@fuzz/run $(FUZZ_TIME)

# Every benchmark, then the table of goals (figure, goal, result, met or short).
bench: build
	@mkdir -p build/bench
	@for b in build/bin/bench_*; do echo "== $$b"; \
	  $$b --benchmark_out=build/bench/$$(basename $$b).json --benchmark_out_format=json || exit 1; done
	@python3 bench/report.py build/bench/*.json

clean:
	rm -rf build build-debug build-asan build-fuzz
