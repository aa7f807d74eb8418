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

clean:
	rm -rf $(BUILD)
