# Thin wrapper over CMake. `make run` and `make test` do all set-up on a fresh Debian or Ubuntu.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc)

.PHONY: all build deps run test test-release test-asan assets bench peers memcheck fuzz soak format clean

all: build

deps:
	@bash tools/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/calvorin

$(ASAN_BUILD)/CMakeCache.txt:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCALVORIN_SANITIZE=ON >/dev/null

test: test-release test-asan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizers run every headless test, the whole games and the soak included. The real
# program under Xvfb is driven in the release tree only: those runs are paced by the game's
# own pauses, and the sanitized program would take as long again for little more.
test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

assets: build
	./$(BUILD)/tools/calvorin-assetgen assets

bench: build
	bash bench/run.sh ./$(BUILD)/bench/calvorin_bench

# Start-up, memory and processor use beside Five or More and KLines, under Xvfb (about 15 min).
peers: build
	bash bench/peers.sh ./$(BUILD)/calvorin ./$(BUILD)/bench/calvorin-xprobe

# The monkey of the test suite, for SOAK_GAMES games, on the virtual clock; prints games per second.
SOAK_GAMES ?= 10000
soak: build
	CALVORIN_SOAK_GAMES=$(SOAK_GAMES) ./$(BUILD)/tests/calvorin_tests --gtest_filter='Soak.*'

# A whole game on the headless backend under valgrind's memcheck.
memcheck: build
	cd $(BUILD) && ctest --output-on-failure -L valgrind

# Each fuzz target runs FUZZ_SECONDS from the seed corpora in fuzz/corpus/ (which stay as they are).
FUZZ_SECONDS ?= 60
fuzz: build
	@test -x $(BUILD)/fuzz/options_fuzzer || { echo "make fuzz needs clang++ with libFuzzer (make deps installs it)"; exit 1; }
	bash fuzz/run.sh $(BUILD)/fuzz/options_fuzzer fuzz/corpus/options $(FUZZ_SECONDS) -max_len=16
	bash fuzz/run.sh $(BUILD)/fuzz/highscores_fuzzer fuzz/corpus/highscores $(FUZZ_SECONDS) -max_len=66000

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
