# make play: install what is missing, build Release, open the game in a window.
# make test: install what is missing, build, run every test (window tests under xvfb-run).
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build deps bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/drakefeast

test: build
	@cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j $(JOBS)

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
	rm -rf $(BUILD)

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
screenshots: build
	@scripts/screenshots $(BUILD)

# make check-web: every source file of the game compiled (checked only) with emscripten's em++
# (clang 14, libc++ 13: the browser build's) and with g++.
.PHONY: check-web
check-web: deps
	@scripts/install-deps emscripten
	@JOBS=$(JOBS) scripts/check-web-compile
