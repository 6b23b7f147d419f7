# The two commands of the README: `make run` and `make test`.
BUILD     ?= build
JOBS      ?= $(shell nproc)
RUN_ARGS  ?=
RUN_EXTRA ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

FUZZ_SECONDS ?= 20
FUZZERS   := json_document scene_loader input_mapping replay image sound gltf nav_cache

.PHONY: all bootstrap configure build game run test bench test-asan fuzz soak clean format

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

# Mesa's GL driver is preloaded so that it stays loaded to the end: unloaded by SDL, its memory would
# be reported from a nameless module. Suppressions (tests/sanitizers/lsan.supp) name outside code only.
ASAN_ENV := LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp ASAN_OPTIONS=verify_asan_link_order=0 \
            LD_PRELOAD="$(wildcard /usr/lib/*/libGLX_mesa.so.0) $(wildcard /usr/lib/*/dri/swrast_dri.so)"

test-asan: bootstrap
	cmake -S . -B $(BUILD)-asan -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON
	cmake --build $(BUILD)-asan --parallel $(JOBS)
	cd $(BUILD)-asan && $(ASAN_ENV) ctest --output-on-failure --parallel $(JOBS) --timeout 900

# Each libFuzzer harness of tests/fuzz for FUZZ_SECONDS, from its seeds (the navigation cache's is
# made by the build), with both sanitizers.
fuzz:
	@tools/bootstrap.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF
	cmake --build $(BUILD)-fuzz --parallel $(JOBS) --target fuzzers
	@mkdir -p $(BUILD)-fuzz/corpus/nav_cache && $(BUILD)-fuzz/tests/fuzz/fuzz_nav_seed $(BUILD)-fuzz/corpus/nav_cache/arena.bin
	@for f in $(FUZZERS); do \
	  mkdir -p $(BUILD)-fuzz/corpus/$$f; \
	  echo "== fuzz_$$f for $(FUZZ_SECONDS) s"; \
	  $(BUILD)-fuzz/tests/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -max_len=262144 -close_fd_mask=3 \
	    -artifact_prefix=$(BUILD)-fuzz/fuzz_$$f- -print_final_stats=1 \
	    $(BUILD)-fuzz/corpus/$$f $$(test -d tests/fuzz/corpus/$$f && echo tests/fuzz/corpus/$$f) \
	    2>$(BUILD)-fuzz/fuzz_$$f.log || { tail -40 $(BUILD)-fuzz/fuzz_$$f.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" $(BUILD)-fuzz/fuzz_$$f.log | tail -2; \
	done

# Every level 1-30 played by the bot, headless, four at a time; see bench/README.md.
soak: build
	python3 tools/soak.py --exe $(BUILD)/app/quorvane --jobs 4

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
