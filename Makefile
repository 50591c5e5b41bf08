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

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)
