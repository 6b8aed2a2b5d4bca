# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over CMake. `make run` and `make test` do all set-up on a fresh Debian or Ubuntu.
BUILD      := build
ASAN_BUILD := build-asan
WIN_BUILD  := build-windows
WEB_BUILD  := build-web
WEB_PORT   ?= 8036
TSAN_BUILD := build-tsan
# The headless tests where threads meet: the last words beside the main thread, the game's
# writer thread, the records' lock, the takeover of the game's file from a copy that ended, the
# thread that draws the pictures at a scale.
TSAN_TESTS := Commands.TheLastWords*:Commands.ASessionEnding*:Commands.EveryWayOut*:SavedGameWindow.*:SavedGameKeeper.*:PictureCache.*:DrawnPictures.*
JOBS       ?= $(shell nproc)
# The end-to-end flows mostly wait on the game's own pace, so twice as many tests run at once
# as there are cores; the busy ones (the headless shards, memcheck, the flows that start many
# games) count as two (ctest's PROCESSORS).
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))
PREFIX     ?= /usr/local

.PHONY: all build game installable deps deps-run deps-windows run install uninstall package test test-release \
        test-asan test-tsan windows test-windows web serve-web test-web bench-web assets bench peers memcheck fuzz soak format pot clean

all: build

# What building and running the game needs; `deps` adds what the tests and tools need.
deps-run:
	@bash tools/deps.sh run
deps:
	@bash tools/deps.sh test
deps-windows:
	@bash tools/deps.sh windows
deps-web:
	@bash tools/deps.sh web

# A fresh tree is configured without the tests, so that they and their packages wait for
# `make test`; a tree configured with them keeps them.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF) >/dev/null

# The game alone.
game: deps-run
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target calvorin

# The game and all that is laid out beside it (catalogs, manual pages in every language, menu
# entry, metadata), built before an install or a package lays out a single file.
installable: deps-run
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target calvorin_installable

# Everything: the game, the tests, the benchmarks, the fuzzers and the asset generator.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: game
	./$(BUILD)/calvorin

# Lays the game out under $(DESTDIR)$(PREFIX), the program stripped of its debugging
# information as the package has it; writes nothing else outside this folder. Beside the
# manifest ($(BUILD)/install_manifest.txt, without DESTDIR) it notes PREFIX, DESTDIR and the
# manifest's checksum ($(BUILD)/install_manifest.from) for `make uninstall`. An install that
# fails halfway (a folder it may not write) removes again what it had laid out.
install: installable
	@bash tools/installed.sh install $(BUILD) "$(PREFIX)" "$(DESTDIR)"

# Removes what the last `make install` laid out, given the same PREFIX and DESTDIR, and then,
# deepest first, the folders that the installs to that place made and that are left empty
# ($(BUILD)/install_folders.txt). It refuses, removing nothing, when the manifest is from
# another PREFIX or DESTDIR, or was rewritten since (`make package` rewrites it).
uninstall:
	@bash tools/installed.sh remove $(BUILD) "$(PREFIX)" "$(DESTDIR)"

# A Debian package of the same files under /usr, in $(BUILD)/package/.
package: installable
	@bash tools/deps.sh package
	cpack -G DEB --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@for deb in $(BUILD)/package/*.deb; do echo "$$deb: $$(stat -c %s "$$deb") bytes"; done

$(ASAN_BUILD)/CMakeCache.txt:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCALVORIN_SANITIZE=ON >/dev/null

# The 64-bit Windows game, cross-built in $(WIN_BUILD)/ with the libraries of
# tools/windows-deps.sh (built once, kept in ~/.cache/calvorin/win64-deps): calvorin.exe,
# calvorin-VERSION-win64.zip, calvorin-VERSION-win64-setup.exe and the source offered with them,
# calvorin-VERSION-source.tar.xz (a tree configured with other
# libraries is configured afresh: pkg-config's answers are cached). The generator that letters
# the pictures runs on this machine, from $(BUILD)/; the end-to-end runs under Wine compare
# with the Linux program there and use its calvorin-xwait.
windows: deps-windows
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target calvorin-assetgen calvorin-pack calvorin \
	  $(if $(filter ON,$(shell sed -n 's/^BUILD_TESTING:BOOL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null)),calvorin-xwait)
	@deps=$$(JOBS=$(JOBS) bash tools/windows-deps.sh) && \
	  if [ "$$(cat $(WIN_BUILD)/deps-prefix 2>/dev/null)" != "$$deps" ]; then \
	    rm -f $(WIN_BUILD)/CMakeCache.txt; fi && \
	  cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORIN_WIN64_DEPS="$$deps" \
	    -DCALVORIN_HOST_ASSETGEN=$(abspath $(BUILD))/tools/calvorin-assetgen \
	    -DCALVORIN_HOST_BUILD=$(abspath $(BUILD)) >/dev/null && \
	  echo "$$deps" >$(WIN_BUILD)/deps-prefix
	@cmake --build $(WIN_BUILD) -j $(JOBS)
	@ls -l $(WIN_BUILD)/calvorin-*-win64.zip $(WIN_BUILD)/calvorin-*-win64-setup.exe \
	  $$(ls $(WIN_BUILD)/calvorin-*-source.tar.xz 2>/dev/null)

# The game in the browser, built with Debian's emscripten in $(WEB_BUILD)/ with the libraries of
# tools/web-deps.sh (built once, kept in ~/.cache/calvorin/web-deps), laid out in
# $(WEB_BUILD)/site/ for any static web server. The generator that letters the pictures runs on
# this machine, from $(BUILD)/. emcc's optimiser finds acorn in Debian's node folder.
web: deps-web
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target calvorin-assetgen calvorin-pack
	@deps=$$(JOBS=$(JOBS) bash tools/web-deps.sh) && \
	  if [ "$$(cat $(WEB_BUILD)/deps-prefix 2>/dev/null)" != "$$deps" ]; then \
	    rm -f $(WEB_BUILD)/CMakeCache.txt; fi && \
	  NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB_BUILD) \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/emscripten.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DCALVORIN_WEB_DEPS="$$deps" \
	    -DCALVORIN_HOST_ASSETGEN=$(abspath $(BUILD))/tools/calvorin-assetgen >/dev/null && \
	  echo "$$deps" >$(WEB_BUILD)/deps-prefix
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@ls -l $(WEB_BUILD)/site

# The site on this machine only, with no headers of its own: as any static host serves it.
serve-web: web
	@echo "Calvorin: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The site in Debian's Chromium, driven by playwright-core (tests/web/), after the Linux tree is
# built: its settings screen in German is the reference of the browser's.
test-web: build
	@$(MAKE) --no-print-directory web
	bash tests/web/run.sh $(WEB_BUILD) $(BUILD)/tests/calvorin-render-screens $(BUILD)/locale

# The browser's figures: first frame, the idle page, a move's processor time (bench/web.sh).
bench-web: web
	bash bench/web.sh $(WEB_BUILD)

test: test-release test-asan test-tsan test-windows test-web

# The Windows tree's tests under Wine (its own Wine prefix in $(WIN_BUILD)/), after the
# Linux tree is built: the end-to-end runs compare the two programs.
test-windows: build
	@$(MAKE) --no-print-directory windows
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The sanitizers run every headless test, the whole games and the soak included. The real
# program under Xvfb is driven in the release tree only: those runs are paced by the game's
# own pauses, and the sanitized program would take as long again for little more.
test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS) -LE e2e

$(TSAN_BUILD)/CMakeCache.txt:
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCALVORIN_TSAN=ON -DBUILD_TESTING=ON >/dev/null

# ThreadSanitizer on the tests where threads meet: only their binary is built.
test-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target calvorin_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ./$(TSAN_BUILD)/tests/calvorin_tests --gtest_filter='$(TSAN_TESTS)' --gtest_brief=1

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
	bash fuzz/run.sh $(BUILD)/fuzz/prefs_fuzzer fuzz/corpus/prefs $(FUZZ_SECONDS) -max_len=4200
	bash fuzz/run.sh $(BUILD)/fuzz/saved_game_fuzzer fuzz/corpus/saved_game $(FUZZ_SECONDS) -max_len=17000

# The translators' template po/calvorin.pot from the marked sources, the menu entry and the
# metadata; then every po/LL.po brought up to date with it (new texts untranslated, changed
# ones fuzzy). The same for the manual page: po/man/calvorin.6.pot and po/man/LL.po.
pot:
	bash po/make-pot.sh
	for po in po/*.po; do msgmerge --quiet --update --backup=none --add-location=file $$po po/calvorin.pot; done
	bash po/man/make-pot.sh
	for po in po/man/*.po; do msgmerge --quiet --update --backup=none --add-location=file $$po po/man/calvorin.6.pot; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WIN_BUILD) $(WEB_BUILD)
