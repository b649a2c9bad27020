# Every target installs what it needs first (scripts/bootstrap is quick when
# everything is there), then builds into build/ with CMake and Ninja.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap build test demo bench bench-peers sanitize install package clean

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)

demo: build
	@bash scripts/demo $(BUILD)

bench: build
	@bash scripts/bench $(BUILD)

# mo3 against FFmpeg on real files, one core each (FRAMES, REPS, CPU, CASES: see the script).
bench-peers: build
	@bash scripts/bench-peers $(BUILD)

# `make install PREFIX=DIR` (default /usr/local); the prefix may be moved later.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, build/montavo3_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite.
sanitize:
	@$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Sanitize CMAKE_FLAGS="-DMO3_BENCH=OFF"

clean:
	rm -rf $(BUILD) build-sanitize out
