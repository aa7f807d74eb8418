# Thin wrapper around CMake.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all build test demo fuzz bench install clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Sample files in a scratch folder, then the editor on them.
demo: build
	rm -rf demo && mkdir -p demo
	$(BUILD)/make_sample_data demo
	cd demo && ../$(BUILD)/rosteredit sub.q8

# The binary to $(PREFIX)/bin, the manual page to $(PREFIX)/share/man/man1;
# DESTDIR, when set, is put in front of both.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# libFuzzer targets in their own clang build, each run FUZZ_SECONDS from the
# committed corpus (fuzz/corpus/); new inputs and crashes stay in the build.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := fuzz_loader fuzz_number_input fuzz_main_loop fuzz_round_trip

$(FUZZ_BUILD)/CMakeCache.txt:
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DROSTEREDIT_FUZZ=ON

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks in an optimised build of their own.
BENCH_BUILD ?= build-bench

$(BENCH_BUILD)/CMakeCache.txt:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DROSTEREDIT_BENCH=ON

bench: $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	bench/run_benchmarks.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD)
