# Thin wrapper around CMake. Each target that builds first sees to the Debian
# packages it needs (tools/install-deps): demo and install the editor's; build
# and test the tests' as well; format, lint, fuzz and bench the developers' set.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all build test demo fuzz bench install format lint clean

all: build

# Configures folder $(1) with the CMake options $(2) (and the environment
# $(3)) unless it holds a Makefile already: later changes to the CMake files
# reconfigure from the build itself. A configure that fails takes its
# half-made cache with it, so that the same command works again once the
# cause is fixed.
define configure
	@if [ ! -f $(1)/Makefile ]; then \
	  echo "$(strip $(3) cmake -S . -B $(1) $(2))"; \
	  $(3) cmake -S . -B $(1) $(2) || { rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; exit 1; }; \
	fi
endef

build:
	tools/install-deps test
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS)

# A folder that make demo configured has the tests off; they are wanted here.
test:
	tools/install-deps test
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	@grep -qx 'BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Sample files in a scratch folder, then the editor on them. Only the editor
# and the sample-data tool are built, in a folder that, when new, is
# configured without the tests.
demo:
	tools/install-deps demo
	$(call configure,$(BUILD),-DBUILD_TESTING=OFF $(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS) --target rosteredit make_sample_data
	rm -rf demo && mkdir -p demo
	$(BUILD)/make_sample_data demo
	cd demo && $(abspath $(BUILD))/rosteredit sub.q8

# The stripped binary to $(PREFIX)/bin, the manual page to
# $(PREFIX)/share/man/man1; DESTDIR, when set, is put in front of both.
install:
	tools/install-deps demo
	$(call configure,$(BUILD),-DBUILD_TESTING=OFF $(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS) --target rosteredit
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Every tracked C++ file laid out by .clang-format.
format:
	tools/install-deps dev
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i

# The layout check, clang-tidy over src/ with this build's compile commands,
# and the manual page; any finding fails.
lint:
	tools/install-deps dev
	$(call configure,$(BUILD),$(CMAKE_FLAGS))
	tools/lint $(BUILD) $(JOBS)

# libFuzzer targets in their own clang build, each run FUZZ_SECONDS from the
# committed corpus (fuzz/corpus/); new inputs and crashes stay in the build.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := fuzz_loader fuzz_number_input fuzz_main_loop fuzz_image fuzz_round_trip fuzz_json_edits

fuzz:
	tools/install-deps dev
	$(call configure,$(FUZZ_BUILD),-DROSTEREDIT_FUZZ=ON,CXX=clang++-14)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks in an optimised build of their own.
BENCH_BUILD ?= build-bench

bench:
	tools/install-deps dev
	$(call configure,$(BENCH_BUILD),-DCMAKE_BUILD_TYPE=Release -DROSTEREDIT_BENCH=ON)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	bench/run_benchmarks.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD)
