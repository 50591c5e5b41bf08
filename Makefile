# make play: install what is missing, build Release, open the game in a window.
# make test: install what is missing, build both builds, run every test (window tests under
# xvfb-run; then the web build against the native one, and in Chromium).
# make web: the browser build in build-web/ (its libraries built once into a cache, scripts/web-deps);
# make serve: serve it on 127.0.0.1.
SHELL := /bin/bash
BUILD ?= build
WEB ?= build-web
JOBS ?= $(shell nproc)
PORT ?= 8080
# The JavaScript optimiser of Debian's emscripten needs node to look in Debian's module folder.
export NODE_PATH := /usr/share/nodejs

.PHONY: play test build configure deps bench clean web serve bench-web

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and what it plays with (its sounds), not the tests and benchmarks.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target drakefeast
	$(BUILD)/app/drakefeast

# The native suite (`ctest -LE window` in $(BUILD) leaves out the real-window tests: the quick
# loop), the skipped tests with their reasons, then the web build's tests.
test: build web
	@cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j $(JOBS)
	@scripts/skipped-tests $(BUILD)
	@scripts/web-test $(BUILD) $(WEB)

# The web build packs what the native build made (the sounds), so the native one comes first.
web: build
	@scripts/install-deps web
	@prefix=$$(scripts/web-deps | tail -n 1) && \
	  emcmake cmake -S . -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAKEFEAST_WEB=ON \
	    -DCMAKE_PROJECT_INCLUDE=$$prefix/drakefeast-web-deps.cmake \
	    -DDRAKEFEAST_HOST_MADE=$(abspath $(BUILD))/made >/dev/null
	@cmake --build $(WEB) -j $(JOBS)

# make bench-web: the browser build's figures in headless Chromium (bench/web/measure.mjs).
bench-web: web
	@tests/browser/install
	@node bench/web/measure.mjs $(WEB)

# Sent as a player's browser would get it from a host: the build's .br/.gz parts (app/web/serve.mjs).
serve: web
	@node app/web/serve.mjs $(WEB) $(PORT)

# Each benchmark prints its figure beside its floor measured in the same run; the window ones
# start the game and a bare SDL2 program as processes on a virtual display.
bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	  case $$b in \
	    *bench_window) xvfb-run -a -s "-screen 0 1280x720x24" $$b ;; \
	    *) $$b ;; \
	  esac || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(WEB)

# make fuzz: the libFuzzer targets (clang) in build-fuzz, FUZZ_SECONDS each, all at once.
# make soak: the whole suite, the 200-kill save soak and the campaign under ASan/UBSan in build-asan.
FUZZ_SECONDS ?= 600
.PHONY: fuzz soak

fuzz:
	@scripts/install-deps clang libclang-rt-14-dev
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

soak: deps
	@JOBS=$(JOBS) scripts/soak

# make screenshots: the README's pictures of every screen, from the real window under xvfb-run.
.PHONY: screenshots
screenshots: build web
	@scripts/screenshots $(BUILD) $(WEB)

# make check-web: every source file of the game compiled (checked only) with emscripten's em++
# (clang 14, libc++ 13: the browser build's) and with g++.
.PHONY: check-web
check-web: deps
	@scripts/install-deps emscripten
	@JOBS=$(JOBS) scripts/check-web-compile
