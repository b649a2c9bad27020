# Every target installs what it needs first (scripts/bootstrap is quick when
# everything is there), then builds into build/ with CMake and Ninja.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap build test demo bench bench-peers sanitize sanitize-clang fuzz install package clean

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

# The same with clang, whose UndefinedBehaviorSanitizer checks more (signed
# overflow in constant-folded forms, float-to-integer casts): the project builds
# with either compiler.
sanitize-clang:
	@$(MAKE) test BUILD=build-sanitize-clang BUILD_TYPE=Sanitize \
	  CMAKE_FLAGS="-DMO3_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"

# libFuzzer targets (clang), each run for FUZZ_SECONDS on a copy of its corpus in
# build-fuzz/corpus; what they find is kept as crash-* files in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMO3_FUZZ=ON \
	  -DMO3_TESTS=OFF -DMO3_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@bash fuzz/run $(CURDIR)/build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitize build-sanitize-clang build-fuzz out
