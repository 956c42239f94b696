# Entry points: `make demo` and `make test` do all the set-up on a fresh Debian machine.
BUILD      := build
ASAN_BUILD := build-asan
# The threaded scene tests under ThreadSanitizer: only what they need is built.
TSAN_BUILD := build-tsan
# The Debian packages (debian/) are built apart, in build-package/.
PACKAGE_BUILD := build-package
# The browser build (Emscripten): the site in build-web/site/, gelva2d-sim for Node.js.
WEB_BUILD  := build-web
WEB_PORT   ?= 8000
PREFIX     ?= /usr/local
CMAKE_ARGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Rebuilds of several checkouts share compiled objects when the machine has ccache.
CCACHE     := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_ARGS += -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif

.PHONY: all deps build asan-build tsan-build web web-serve web-soak bench-web test unit-test bench demo sim soak install package fuzz format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

$(ASAN_BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_ARGS) -DGELVA2D_SANITIZE=ON -DGELVA2D_BENCHMARKS=OFF \
	  -DGELVA2D_MANUAL_PAGES=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

asan-build: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD)

$(TSAN_BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_ARGS) -DGELVA2D_SANITIZE_THREADS=ON -DGELVA2D_BENCHMARKS=OFF

tsan-build: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) --target test_scene

# Every test of the normal build (GUI tests start their own virtual X server; the browser build's
# tests, label web, run gelva2d-sim.js under Node.js and the page in headless Chromium), then the
# unit tests again under AddressSanitizer and UBSan, and the threaded scene tests under
# ThreadSanitizer.
test: build asan-build tsan-build web
	bash scripts/run-tests.sh $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)

# The demo for an hour (SOAK_SECONDS) with random input under AddressSanitizer and UBSan, with its
# resident memory sampled every ten seconds.
SOAK_SECONDS := 3600
soak: asan-build
	GELVA2D_SOAK_SECONDS=$(SOAK_SECONDS) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 $(ASAN_BUILD)/bin/test_demo_soak

web: deps
	bash scripts/build-web.sh $(WEB_BUILD)

# The page for ten minutes (WEB_SOAK_SECONDS) in headless Chromium with random input, its memory
# sampled every five seconds.
WEB_SOAK_SECONDS := 600
web-soak: build web
	GELVA2D_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) GELVA2D_WEB_SOAK_SECONDS=$(WEB_SOAK_SECONDS) \
	  /usr/bin/python3 -m pytest -q -s -p no:cacheprovider tests/web/test_soak.py

# Serves the site on this machine only; open the address it prints.
web-serve: web
	@echo "The demo in a browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

# The browser build's figures: gelva2d-sim.js against the native program, the site's size, and
# the page's first frame and frame rates in headless Chromium (build/bench/web.json).
bench-web: build web
	/usr/bin/python3 bench/web_bench.py --build $(BUILD) --web-build $(WEB_BUILD)

demo: build
	bash scripts/run-demo.sh $(BUILD)

# Runs each fuzzer (the DIB reader with the region scan, the cursor-file reader, the scene-file
# reader, the state-file reader with the frames of what it accepts) for FUZZ_SECONDS;
# what each learns is kept in $(BUILD)/fuzz/long-<name>/corpus for the next run. FUZZERS picks
# some of them: `make fuzz FUZZERS=cursor_file`.
FUZZ_SECONDS ?= 600
FUZZERS ?= dib_region cursor_file scene_file scene_state
FUZZ_SEEDS_dib_region := $(BUILD)/bmp_corpus
FUZZ_SEEDS_cursor_file := $(BUILD)/cursor_corpus
FUZZ_SEEDS_scene_file := scenes
FUZZ_SEEDS_scene_state := $(BUILD)/state_corpus
fuzz: build
	$(foreach f,$(FUZZERS),bash scripts/run-fuzzer.sh $(BUILD)/fuzz/$(f)_fuzzer $(FUZZ_SEEDS_$(f)) \
	  $(BUILD)/fuzz/long-$(f) -max_total_time=$(FUZZ_SECONDS) && ) true

sim: build
	$(BUILD)/bin/gelva2d-sim --frames 600 --every 100

# Libraries (static), headers, programs, CMake package and pkg-config files under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages, built by dpkg-buildpackage -b -us -uc into build-package/ (debian/).
package: deps
	bash scripts/build-debian-packages.sh $(PACKAGE_BUILD)
	@ls $(PACKAGE_BUILD)/*.deb

format:
	find . -path ./build -prune -o -path './build-*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
