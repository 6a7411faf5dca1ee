# The README's commands. Each does its own set-up: missing Debian packages are
# installed when run as root, then the project is configured and built.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all setup build test demo bench fuzz install clean windows windows-setup windows-test
WINDOWS_BUILD ?= build-windows

all: build

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@bash tools/demo.sh $(BUILD)

bench: build
	@bash tools/bench.sh $(BUILD)

fuzz: setup
	@bash tools/fuzz.sh

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Windows build: cross-compiled with mingw-w64 into $(WINDOWS_BUILD) (the libraries
# from Debian's sources, built once under $(WINDOWS_BUILD)/deps), ending with the zip.
windows-setup: setup
	@bash tools/windows/setup.sh
	@bash tools/windows/build_deps.sh

# The toolchain is given only when the build is first configured: CMake reads it then
# and keeps it, and warns of a toolchain given again as an unused variable.
WINDOWS_TOOLCHAIN = $(if $(wildcard $(WINDOWS_BUILD)/CMakeCache.txt),,\
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)

windows: windows-setup
	@cmake -S . -B $(WINDOWS_BUILD) $(WINDOWS_TOOLCHAIN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@bash tools/windows/package.sh $(WINDOWS_BUILD)

# Its tests under Wine, beside the Linux build whose outputs they are compared with.
windows-test: windows build
	@bash tools/windows/run_tests.sh $(BUILD) $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD)
