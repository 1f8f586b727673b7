# Two commands do everything on a fresh Debian 12 machine:
#   make run    install what is missing, build, start Tonquil
#   make test   install what is missing, build, run every test
# and make fuzz runs every fuzz target FUZZ_SECONDS each (a clang build in build-fuzz/).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15
FUZZ_PARALLEL ?= 1

DEB_BUILD ?= build-deb

.PHONY: run test build deps configure bench clean format screenshot fuzz fuzz-build fuzz-seeds deb package-test

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs make run starts: the keypad and the helpers beside it (help viewer, player).
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	$(BUILD)/bin/tonquil

# The unit suites run in parallel; the end-to-end suites play real sound in real time, so
# they run one at a time, after them, on a machine that is otherwise quiet.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE e2e
	ctest --test-dir $(BUILD) --output-on-failure -L e2e

# The README's picture, also the software centres' screenshot: the keypad mid-replay,
# drawn headless with the program's own code. Run it after changing how the keypad looks.
screenshot: configure
	cmake --build $(BUILD) --target tonquil-screenshot -j $(JOBS)
	mkdir -p res/screenshots
	$(BUILD)/tools/screenshot/tonquil-screenshot res/screenshots/keypad-replay.png

bench: build
	scripts/run-benchmarks $(BUILD)

# The fuzz targets, built by clang with libFuzzer, AddressSanitizer and UBSan.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DTONQUIL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTONQUIL_BENCH=OFF -DTONQUIL_E2E=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers fuzz_seed_writer

fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# Writes the seeds again from the program's resources and help page (fuzz/corpus/).
fuzz-seeds: fuzz-build
	scripts/write-fuzz-seeds $(FUZZ_BUILD)

# The Debian package, build-deb/tonquil_VERSION_ARCH.deb; then lintian, and the package
# installed on a clean Debian root (made once, then kept in ~/.cache/tonquil) and run there.
deb: deps
	scripts/build-deb $(DEB_BUILD)

package-test: deb
	tests/packaging/clean-root $(DEB_BUILD)/tonquil_*.deb

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
