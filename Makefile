# Two commands do everything on a fresh Debian 12 machine:
#   make run    install what is missing, build, start Tonquil
#   make test   install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure bench clean format screenshot

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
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

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
