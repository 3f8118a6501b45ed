# The two commands of the README, and a few more for maintainers.
#   make play [EDITION=a|b|c]   install what is missing, build, start the game
#   make test                    install what is missing, build, run every test
#   make install [PREFIX=/usr/local] [DESTDIR=]   install the programs
#   make package                 build the Debian package build/slots_*.deb
#   make test-package            install the package, play each program, remove it
#   make windows                 the Windows programs, cross-compiled: build-windows/*.exe
#   make windows-zip             the Windows download build-windows/slots-VERSION-windows-x64.zip
#   make test-windows            the tests and each Windows program played, under Wine

# The build's own progress, not make's "Entering directory" lines for each of its steps.
MAKEFLAGS += --no-print-directory

EDITION ?= a
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
BUILD := build

.PHONY: play test deps build install package test-package bench fuzz sanitize tsan format tidy \
	clean fonts web test-web serve windows windows-zip test-windows

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -x $(BUILD)/slots-$(EDITION) ]; then \
	  exec $(BUILD)/slots-$(EDITION); \
	else \
	  echo "make play: there is no program slots-$(EDITION) yet (EDITION is a, b or c)" >&2; exit 1; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# CMake's install, under PREFIX, below DESTDIR when given (for staging or packaging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package of the same install, under /usr.
package: build
	rm -f $(BUILD)/slots_*.deb
	cd $(BUILD) && cpack -G DEB

# Installs the package (for real when PACKAGE_INSTALL=system and root, else into a
# folder of its own), plays each installed program in a window, removes the package.
PACKAGE_INSTALL ?= auto
test-package: package
	scripts/test-package --install $(PACKAGE_INSTALL) $(BUILD)/slots_*.deb

# The game in a web page: build-web/web/ holds index.html and each program's .js and .wasm,
# ready to be served as it is. Emscripten's tools need Debian's node modules on NODE_PATH
# when the node on the PATH is not Debian's own.
WEB := build-web
WEB_PORT ?= 8000
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

web: deps
	@scripts/install-deps --web
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target cabinet_picture_file program_icon_files
	@[ -f $(WEB)/CMakeCache.txt ] || emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DSLOTS_WEB=ON -DSLOTS_SDL=OFF -DSLOTS_TESTS=OFF \
	  -DSLOTS_CABINET_PICTURE_FILE=$(CURDIR)/$(BUILD)/SETCGA
	cmake --build $(WEB) -j $(JOBS)

# The page in chromium, firefox and webkit: each program's screens against the golden
# frames, its tones, its keys, its end and its full screen (tests/web/web_test.mjs), after
# the tests of the server and of the browsers' driver. ONLY=TEXT runs only the checks whose
# name holds TEXT or matches it as a regular expression (such as ONLY='leaving asks'), and
# BROWSER=NAME in that browser alone; LIST=1 names every check without running any. With
# ONLY or LIST, the server's and the driver's tests are left out.
#   make test-web ONLY='header' BROWSER=firefox
export SLOTS_WEB_ONLY := $(ONLY)
export SLOTS_WEB_BROWSER := $(BROWSER)
export SLOTS_WEB_LIST := $(LIST)
test-web: web
	@[ -n "$(ONLY)$(LIST)" ] || node --test tests/web/serve_test.mjs tests/web/browsers_test.mjs
	tests/web/run_engines.sh $(WEB)/web tests/golden

# Serves the page on this machine only, gzipped and revalidated by ETag: http://127.0.0.1:$(WEB_PORT)/
serve: web
	node tools/serve_web.mjs $(WEB)/web $(WEB_PORT)

# Windows, cross-compiled on Debian with its MinGW-w64 compilers: SDL2 and libpng built once
# from Debian's source packages into build-windows-deps/ (scripts/build-windows-deps), the
# programs and tests into build-windows/; what the build runs (the cabinet picture, the
# icons) and the tests run under Wine.
WINDOWS := build-windows
WINDOWS_DEPS := build-windows-deps
VERSION := $(shell sed -n 's/^project.slots VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_ZIP := $(WINDOWS)/slots-$(VERSION)-windows-x64.zip

windows:
	@JOBS=$(JOBS) scripts/build-windows-deps $(WINDOWS_DEPS)
	@[ -f $(WINDOWS)/CMakeCache.txt ] || cmake -S . -B $(WINDOWS) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DSLOTS_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS)/install
	@scripts/wine-run --prefix $(WINDOWS)/wine --start-server
	cmake --build $(WINDOWS) -j $(JOBS); status=$$?; \
	  scripts/wine-run --prefix $(WINDOWS)/wine --stop-server; exit $$status

windows-zip: windows
	cmake --build $(WINDOWS) --target windows_zip
	@ls -l $(WINDOWS_ZIP)

# The tests under Wine beside the download's checks and each program played under Wine in
# an Xvfb display of its own.
test-windows: windows-zip
	tests/windows/run.sh $(WINDOWS) $(WINDOWS_ZIP) $(JOBS)

# Address + undefined behaviour sanitizers over the whole test suite, leaks included; the
# system libraries' own leaks of a real window are suppressed (tests/lsan.supp).
LSAN_SUPPRESSIONS := $(CURDIR)/tests/lsan.supp
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSLOTS_SANITIZE=address,undefined
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(LSAN_SUPPRESSIONS):print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# Thread sanitizer over the tests of the queues shared with other threads, and of the
# voice's thread.
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSLOTS_SANITIZE=thread -DSLOTS_SDL=OFF
	cmake --build build-tsan -j $(JOBS) --target platform_tests
	cd build-tsan && ctest --output-on-failure -R 'Concurrency|VoiceWorker'

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSLOTS_BENCH=ON -DSLOTS_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLOTS_FUZZ=ON -DSLOTS_TESTS=OFF -DSLOTS_SDL=OFF \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
	cmake --build build-fuzz -j $(JOBS) --target picture_fuzz draw_fuzz
	mkdir -p build-fuzz/corpus && cp tests/fuzz/corpus/* build-fuzz/corpus/ 2>/dev/null || true
	build-fuzz/tests/fuzz/picture_fuzz -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus
	mkdir -p build-fuzz/draw_corpus
	build-fuzz/tests/fuzz/draw_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 build-fuzz/draw_corpus

# Regenerates the committed font tables from Debian's fonts-pc.
fonts:
	scripts/install-deps --tools
	cmake -S tools -B build-tools -DCMAKE_BUILD_TYPE=Release
	cmake --build build-tools -j $(JOBS)
	build-tools/fontgen /usr/share/fonts/pc > platform/font_tables.cpp

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every folder of the product and its tools. The page's machine and program need
# Emscripten's headers and the font generator FreeType's (it has a build of its own, make
# fonts): they are left to their builds' warnings.
tidy: $(BUILD)/CMakeCache.txt
	clang-tidy -p $(BUILD) --quiet $$(git ls-files 'platform/*.cpp' 'game/*.cpp' 'play/*.cpp' \
	  'casino/*.cpp' 'edition_c/*.cpp' 'programs/*.cpp' 'tools/*.cpp' ':!platform/web' \
	  ':!programs/web_program.cpp' ':!tools/fontgen.cpp')

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz build-tools build-web $(WINDOWS) \
	  $(WINDOWS_DEPS)
