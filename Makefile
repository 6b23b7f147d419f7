# The two commands of the README: `make run` and `make test`.
BUILD     ?= build
JOBS      ?= $(shell nproc)
RUN_ARGS  ?= --scene 2 --level 1
RUN_EXTRA ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: all bootstrap configure build game run test bench test-asan clean format

all: build

bootstrap:
	@tools/bootstrap.sh

$(BUILD)/CMakeCache.txt: | bootstrap
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release

configure: bootstrap $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) --parallel $(JOBS)

# Only the game and the content it reads; the tests and benchmarks wait for `make test`.
game: configure
	cmake --build $(BUILD) --parallel $(JOBS) --target quorvane generated_assets

# RUN_EXTRA goes after RUN_ARGS: `make run RUN_EXTRA=--touch` keeps the default start.
run: game
	$(BUILD)/app/quorvane $(RUN_ARGS) $(RUN_EXTRA)

test: build
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

test-asan: bootstrap
	cmake -S . -B $(BUILD)-asan -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON
	cmake --build $(BUILD)-asan --parallel $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure --parallel $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-asan
