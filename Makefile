# The commands people type: `make run`, `make test` and `make bench`. CMake
# does the real work in build/.
#
# `make run` needs only the packages of the [run] set in
# scripts/packages.txt and builds only the game; everything else (tests,
# benchmarks, the browser build, the package) installs the [develop] set
# and builds with the tests and benchmarks. One build folder serves both:
# each path configures it with the tests on or off, so switching between
# them reconfigures it.
BUILD_DIR ?= build
JOBS ?= $(shell scripts/jobs)

# No "Entering directory" lines from the makes CMake runs.
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-run configure configure-run build run test test-sanitized reference-pictures bench package web web-run windows windows-tests clean

# $(call step,WHAT,COMMAND): runs COMMAND, and when it fails says which step
# of the command typed failed. The step's own output has been shown
# already, or is in the log the message names.
goal = make $(or $(MAKECMDGOALS),all)
step = $(2) || { echo "$(goal): $(1) failed" >&2; exit 1; }

# $(call configure_into,DIR,OPTIONS): configures DIR, CMake's output going to
# DIR/configure.log, shown only when configuring fails.
configure_into = mkdir -p $(1) && \
	if ! cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) >$(1)/configure.log 2>&1; then \
	    tail -n 40 $(1)/configure.log >&2; \
	    echo "$(goal): configuring failed, see $(1)/configure.log" >&2; exit 1; \
	fi

all: build

deps:
	@$(call step,installing packages,scripts/install-deps.sh develop)

deps-run:
	@$(call step,installing packages,scripts/install-deps.sh run)

configure: deps
	@$(call configure_into,$(BUILD_DIR),-DBUILD_TESTING=ON -DGLIDONAUT_BENCH=ON)

configure-run: deps-run
	@$(call configure_into,$(BUILD_DIR),-DBUILD_TESTING=OFF -DGLIDONAUT_BENCH=OFF)

build: configure
	@$(call step,building,cmake --build $(BUILD_DIR) -j $(JOBS))

# Only the game and what it is built from. The game reads data/ relative to
# its working directory: this folder.
run: configure-run
	@$(call step,building the game,cmake --build $(BUILD_DIR) -j $(JOBS) --target glidonaut)
	@$(BUILD_DIR)/glidonaut || { status=$$?; echo "$(goal): the game ended with status $$status" >&2; exit $$status; }

# Both stages always run, so that a failure in the first does not hide the
# sanitizers' findings; the run fails if either failed. The browser tests
# play the browser build and the Windows tests the Windows build, so both
# are built first.
test: build web windows-tests
	@status=0; \
	(cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	$(MAKE) test-sanitized || status=1; \
	if [ $$status -ne 0 ]; then echo "make test: a test stage failed"; fi; \
	exit $$status

# Every logic test program again (the long headless play and the browser's
# unit tests among them), built with AddressSanitizer and
# UndefinedBehaviorSanitizer in their own folder; any report fails the run.
SANITIZE_DIR ?= $(BUILD_DIR)/asan

test-sanitized: deps
	@$(call configure_into,$(SANITIZE_DIR),-DBUILD_TESTING=ON -DGLIDONAUT_SANITIZE=ON -DGLIDONAUT_BENCH=OFF)
	@$(call step,building the sanitized tests,cmake --build $(SANITIZE_DIR) -j $(JOBS) --target sanitized_tests)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L sanitized

# Draws the reference pictures of the game's scenes anew into
# tests/reference, which the picture tests compare the game's window with.
# Only on purpose: the changed pictures are reviewed like code.
reference-pictures: build
	@$(call step,drawing the reference pictures,$(BUILD_DIR)/tests/reference_pictures $(CURDIR)/tests/reference)

# Runs every benchmark (`make build` has built them), the browser build's
# too; the figures land in build/bench/.
bench: build web
	@$(BUILD_DIR)/bench/run_bench

# The Debian package, build/glidonaut_VERSION_ARCH.deb: a build of its own in
# Debian's layout for games, with Debian's hardening flags, packed by CPack
# from the install rules. The .deb's own members take the permissions of
# the files CPack writes for them, so it packs under one umask: the same
# commit packs the same bytes for every user.
PACKAGE_DIR ?= $(BUILD_DIR)/package
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

package: deps
	@$(call configure_into,$(PACKAGE_DIR),-DGLIDONAUT_DEB_PACKAGE=ON \
	    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DGLIDONAUT_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)")
	@$(call step,building the package's program,cmake --build $(PACKAGE_DIR) -j $(JOBS))
	@rm -f $(PACKAGE_DIR)/glidonaut_*.deb $(BUILD_DIR)/glidonaut_*.deb
	@$(call step,packing,cd $(PACKAGE_DIR) && umask 022 && cpack -G DEB)
	@cp $(PACKAGE_DIR)/glidonaut_*.deb $(BUILD_DIR)/

# The browser build in build/web/ and build/glidonaut-web.zip (see
# page/web.cmake), a target of the desktop build.
web: configure
	@$(call step,building the browser game,cmake --build $(BUILD_DIR) -j $(JOBS) --target web)

# Serves the browser build on this machine only (127.0.0.1) and prints the
# address to open; WEB_PORT=0 takes any free port.
WEB_PORT ?= 8000

web-run: web
	@python3 page/serve.py $(BUILD_DIR)/web $(WEB_PORT)

# The Windows game, build/glidonaut-windows.zip: the libraries built once
# from Debian's source packages into build/windows/deps (a second run finds
# them there), the game cross-compiled with mingw-w64 in build/windows/game,
# then packed with its DLLs, data/ and how to play.
# The linker stamps the programs' headers with SOURCE_DATE_EPOCH, the last
# commit's time (dist/source_date.cmake), so that one commit builds the same
# programs anywhere.
WINDOWS_DIR ?= $(BUILD_DIR)/windows
windows_date = SOURCE_DATE_EPOCH=$$(cmake -P dist/source_date.cmake)

windows: deps
	@$(call step,building the Windows libraries,$(windows_date) JOBS=$(JOBS) scripts/windows-deps $(WINDOWS_DIR))
	@$(call configure_into,$(WINDOWS_DIR)/game,-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/windows/toolchain.cmake \
	    -DGLIDONAUT_WINDOWS_DEPS=$(abspath $(WINDOWS_DIR))/deps -DGLIDONAUT_PLATFORM=windows -DCMAKE_BUILD_TYPE=Release)
	@$(call step,building the Windows game,$(windows_date) cmake --build $(WINDOWS_DIR)/game -j $(JOBS) --target glidonaut)
	@$(call step,packing the Windows game,cmake -DEXE=$(WINDOWS_DIR)/game/glidonaut.exe -DDEPS=$(WINDOWS_DIR)/deps \
	    -DSTAGE=$(WINDOWS_DIR)/zip -DZIP=$(BUILD_DIR)/glidonaut-windows.zip -P windows/pack.cmake)

# What the Windows tests play besides the game: its fixed scenes, drawn and
# timed under Wine. Never in the zip.
windows-tests: windows
	@$(call step,building the Windows test scenes,cmake --build $(WINDOWS_DIR)/game -j $(JOBS) --target glidonaut_scenes)

clean:
	rm -rf $(BUILD_DIR)
