# The two commands of the project: `make run` installs what building and running the program
# needs, builds the program and its modules (not the tests) and runs the built-in scenario build;
# `make test` checks the formatting, builds the program, its tests and benchmarks and passes
# every test, runs clang-tidy over the code, the tests and the benchmarks, runs the process
# tests again against the sanitized program beside the sanitized unit tests, runs the Windows
# build under Wine and each fuzz target for a bounded time, after installing the test tools
# too. `make bench` builds the optimised build for measurements and runs the benchmarks;
# `make package` makes the .deb and the Windows .zip.

# What building and running the program needs: the compiler and build tools, the libraries it
# and its modules link, and the fonts of its pictures. `make run` installs these alone.
RUN_PACKAGES := cmake ninja-build g++ pkg-config libcli11-dev nlohmann-json3-dev libcpp-httplib-dev \
                libfltk1.3-dev libx11-dev libcairo2-dev libfontconfig-dev libpng-dev zlib1g-dev \
                fonts-dejavu-core

# The rest, for `make test` and `make package`: the test and benchmark libraries, clang and its
# tools, the X server and the tools that drive the windows, the Windows cross-compiler and Wine,
# the editors and the browser of the server tests (Neovim; Emacs and eglot, a package for Emacs
# 28), and what the install and package tests use (the manual reader, the Debian package tools,
# the shell completion, node for the SARIF schema).
# clang-tidy is version 22, from Debian 12's security updates: it does not match its checks
# inside the system's and the libraries' headers, and takes two fifths of the time of Debian 12's
# version 14 with the same checks (.clang-tidy names each one).
TEST_PACKAGES := clang libclang-rt-14-dev libbenchmark-dev libgtest-dev libgmock-dev clang-format clang-tidy-22 \
                 xvfb xdotool xauth x11-utils imagemagick poppler-utils time \
                 g++-mingw-w64-x86-64-posix wine64 neovim emacs-nox elpa-eglot python3 chromium nodejs \
                 man-db dpkg-dev bash-completion

.PHONY: all run test build build-release test-plain test-sanitize fuzz bench format check-format packages run-packages \
        clean screenshot windows test-windows lint package test-windows-beside-fuzz

all: build

# Installs the packages of a list that are missing (a no-op when none is), after one update of
# the package lists.
define install_missing
	@missing=""; \
	for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	$(2) \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

run-packages:
	$(call install_missing,$(RUN_PACKAGES),)

# npm is asked for by its command: a Node.js from elsewhere brings its own and refuses Debian's.
packages:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES),if ! command -v npm >/dev/null 2>&1; then missing="$$missing npm"; fi;)

# The program and its three modules in build/, without the tests (and without the test
# libraries, which the configuration then does not look for).
run: run-packages
	cmake --preset run
	cmake --build --preset run
	./build/scenario-builder

# Everything, the tests and the benchmarks included.
build: packages
	cmake --preset default
	cmake --build --preset default

test-plain: build
	ctest --preset default -j $$(nproc)

# The checks of .clang-tidy over every file of src/, tests/ and bench/ that the default build
# compiles (its compile_commands.json, a file of its own for each file of a batch); a finding
# is an error. clang-tidy reads each file without the precompiled headers, which are GCC's, so
# that each file is checked as it is written, and with the build's warnings as errors, less
# two that clang 22 raises inside the libraries' code: libstdc++ 12's stable sort calls a
# function deprecated since C++17, and the benchmark library's macros use __COUNTER__, an
# extension. GCC's builds keep both warnings for the project's own code.
lint: build
	mkdir -p build/lint
	python3 cmake/lint_database.py build/compile_commands.json build/lint/compile_commands.json
	run-clang-tidy-22 -clang-tidy-binary clang-tidy-22 -p build/lint -j $$(nproc) -quiet \
	    -extra-arg=-Wno-deprecated-declarations -extra-arg=-Wno-c2y-extensions \
	    '$(CURDIR)/(src|tests|bench)/' >build/lint.log 2>&1 || \
	    { grep -E -A3 'error:' build/lint.log; echo "clang-tidy found the above (build/lint.log)"; exit 1; }
	@echo "clang-tidy: no findings"

# The unit tests built with the sanitizers, and the default build's process tests run against
# the sanitized program.
test-sanitize: build
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize -j $$(nproc)

# Each fuzz target runs for FUZZ_SECONDS (60 by default) on its seed corpus.
fuzz: packages
	cmake --preset fuzz
	cmake --build --preset fuzz
	./fuzz/run.sh

# The optimised build for measurements: the program with its two modules, the benchmarks and
# the generator of long scenarios, in build-release/ (its build preset names them: the tests
# run in the other builds and are not compiled here). `make test` does not build it: the
# default build compiles the benchmarks, and the program with optimisation.
build-release: packages
	cmake --preset release
	cmake --build --preset release

# Benchmarks in the optimised build; they measure, the tests check behaviour. Then whole
# builds of the program that `make run` builds and of the optimised one against the floor of
# copying their output bytes (docs/performance.md).
bench: build build-release
	./build-release/scenario_benchmarks
	./bench/floor.sh

# The Windows executable, cross-compiled with MinGW-w64 and linked statically:
# build-windows/scenario-builder.exe.
windows: packages
	cmake --preset windows
	cmake --build --preset windows

# The Windows executable under Wine (in a prefix of build-windows/, made by the first run) and
# a private Xvfb, against the Linux build's files and output.
test-windows: build windows
	ctest --preset windows

# The Debian package of the Linux build and the .zip of the Windows build, made by CPack from
# the install rules (cmake/packaging.cmake): build/scenario-builder_VERSION_amd64.deb and
# build-windows/scenario-builder-VERSION-windows-x86_64.zip.
package: build windows
	cd build && cpack -G DEB
	cd build-windows && cpack -G ZIP

# The Windows tests spend most of their minute waiting on Wine and its windows (a few seconds
# of processor time): they run beside the fuzz stage, which keeps both cores busy, their output
# kept apart and printed when they end. Either failing fails the stage.
test-windows-beside-fuzz: build windows
	@$(MAKE) --no-print-directory test-windows > build-windows/test-windows.log 2>&1 & \
	windows_tests=$$!; \
	$(MAKE) --no-print-directory fuzz; fuzz_status=$$?; \
	wait $$windows_tests; windows_status=$$?; \
	cat build-windows/test-windows.log; \
	[ $$fuzz_status -eq 0 ] && [ $$windows_status -eq 0 ]

test: check-format test-plain lint test-sanitize test-windows-beside-fuzz

# The README's pictures: the waiting window, taken by the desktop test under Xvfb, and the
# page of `view`, taken by the browser tests.
screenshot: test-plain
	mkdir -p docs
	cp build/screenshots/window.png docs/window.png
	cp build/screenshots/view-hover-first-signal.png docs/view.png
	cp build/screenshots/view-stopped.png docs/view-stopped.png
	cp build/screenshots/view-long-whole-line.png docs/view-long-line.png
	cp build/screenshots/view-legend.png docs/view-legend.png

check-format: packages
	@files=$$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 2>/dev/null); \
	if [ -n "$$files" ]; then clang-format --dry-run --Werror $$files; fi

format: packages
	@files=$$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp'); \
	if [ -n "$$files" ]; then clang-format -i $$files; fi

clean:
	rm -rf build build-sanitize build-release build-fuzz build-windows
