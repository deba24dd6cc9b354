# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD_RELEASE ?= build/release
BUILD_TEST ?= build/test

# A compiler cache, where installed, lets a second build of the same source (another
# clone, CI after a developer's run) reuse what was compiled: the Windows cross build
# alone takes the better part of an hour on two cores from cold.
ifneq ($(shell command -v ccache 2>/dev/null),)
export CMAKE_C_COMPILER_LAUNCHER ?= ccache
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
endif

.PHONY: run test fuzz bench deps build build-test package clean monkey windows windows-build windows-test

deps:
	@scripts/install-deps run

# The optimised program, vantorel-batch, the manual pages; no tests.
build: deps
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

run: build
	$(BUILD_RELEASE)/ui/main/vantorel

# The Debian package of the optimised build, build/vantorel_<version>_<arch>.deb,
# checked by lintian (an error fails the target; warnings are listed in the README).
package:
	@scripts/install-deps package
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD_RELEASE) -j $(JOBS)
	rm -f build/vantorel_*.deb
	cd $(BUILD_RELEASE) && cpack -B $(CURDIR)/build
	lintian --fail-on error build/vantorel_*.deb

# Tests run in a debug build with warnings as errors and the address and
# undefined-behaviour sanitizers on.
build-test:
	@scripts/install-deps test
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON -DVANTOREL_SANITIZE=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)

test: build-test
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --output-on-failure -j $(JOBS)

# A longer random-use run of the windows than the one in `make test`, under the
# sanitizers. A failing run prints its seed: make monkey MONKEY_SEED=<seed> replays it.
MONKEY_STEPS ?= 5000
MONKEY_SEED ?= $(shell date +%s)
monkey:
	@scripts/install-deps test
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON -DVANTOREL_SANITIZE=ON
	cmake --build $(BUILD_TEST) --target tst_monkey -j $(JOBS)
	cd $(BUILD_TEST) && QT_QPA_PLATFORM=offscreen VANTOREL_MONKEY_SEED=$(MONKEY_SEED) VANTOREL_MONKEY_STEPS=$(MONKEY_STEPS) \
	  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ./tests/main/tst_monkey -maxwarnings 0

# Benchmarks in an optimised build; window benchmarks draw offscreen, except start-up,
# whose goal is judged on a display (Xvfb).
BUILD_BENCH ?= build/bench
bench:
	@scripts/install-deps bench
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVANTOREL_BUILD_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/bench_core
	$(BUILD_BENCH)/bench/bench_map
	$(BUILD_BENCH)/bench/bench_report
	xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb $(BUILD_BENCH)/bench/bench_startup
	$(BUILD_BENCH)/bench/bench_batch

# Fuzzes with libFuzzer for FUZZ_SECONDS in all, shared by four targets: the core
# (the reading of dimensions, validation, calculation), the assessment file reader,
# the batch tool's CSV reading and the workbook reader. A failing input is written to
# build/fuzz/ and belongs in tests/fuzz/regressions/ (or file-regressions/,
# csv-regressions/, workbook-regressions/) once fixed.
FUZZ_SECONDS ?= 60
FUZZ_EACH = $$(( $(FUZZ_SECONDS) / 4 > 0 ? $(FUZZ_SECONDS) / 4 : 1 ))
BUILD_FUZZ ?= build/fuzz
fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTOREL_FUZZ=ON \
	  -DVANTOREL_BUILD_UI=OFF
	cmake --build $(BUILD_FUZZ) --target core_fuzz file_fuzz csv_fuzz workbook_fuzz -j $(JOBS)
	mkdir -p $(BUILD_FUZZ)/corpus $(BUILD_FUZZ)/file-corpus $(BUILD_FUZZ)/csv-corpus $(BUILD_FUZZ)/workbook-corpus
	cd $(BUILD_FUZZ) && ./tests/fuzz/core_fuzz -max_total_time=$(FUZZ_EACH) -max_len=512 -print_final_stats=1 \
	  corpus $(CURDIR)/tests/fuzz/seeds $(CURDIR)/tests/fuzz/regressions
	cd $(BUILD_FUZZ) && ./tests/fuzz/file_fuzz -max_total_time=$(FUZZ_EACH) -max_len=4096 -timeout=10 -print_final_stats=1 \
	  -dict=$(CURDIR)/tests/fuzz/file.dict file-corpus $(CURDIR)/tests/fuzz/file-seeds $(CURDIR)/tests/fuzz/file-regressions
	cd $(BUILD_FUZZ) && ./tests/fuzz/csv_fuzz -max_total_time=$(FUZZ_EACH) -max_len=1024 -print_final_stats=1 \
	  csv-corpus $(CURDIR)/tests/fuzz/csv-seeds $(CURDIR)/tests/fuzz/csv-regressions
	cd $(BUILD_FUZZ) && ./tests/fuzz/workbook_fuzz -max_total_time=$(FUZZ_EACH) -max_len=16384 -timeout=10 \
	  -print_final_stats=1 workbook-corpus $(CURDIR)/tests/fuzz/workbook-seeds $(CURDIR)/tests/fuzz/workbook-regressions

# Windows, cross-built with MinGW-w64 against Qt 6.4.2 for Windows (scripts/windows-qt
# unpacks the ready one or builds it) and the workbook libraries for Windows
# (scripts/windows-spreadsheet-libs), in build/windows/: the programs, the zip of the
# program folder and the installer. windows-test runs the tests under Wine and compares
# the Windows batch tool's output with the Linux build's.
BUILD_WINDOWS ?= build/windows
windows-build:
	@scripts/install-deps windows
	qt=$$(scripts/windows-qt) && libs=$$(scripts/windows-spreadsheet-libs) && cmake -G Ninja -S . -B $(BUILD_WINDOWS) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$$qt;$$libs" \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
windows: windows-build
	cmake --build $(BUILD_WINDOWS) --target windows_package -j $(JOBS)
	@ls -l $(BUILD_WINDOWS)/Vantorel-*-win64.zip $(BUILD_WINDOWS)/Vantorel-*-setup.exe

windows-test: windows-build
	cmake --build $(BUILD_WINDOWS) --target all windows_package -j $(JOBS)
	scripts/windows-test $(BUILD_WINDOWS) $(JOBS)

clean:
	rm -rf build
