# The commands people type: `make run`, `make test` and `make bench`. CMake
# does the real work in build/.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-sanitized bench package web web-run clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIDONAUT_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game reads data/ relative to its working directory: this folder.
run: build
	./$(BUILD_DIR)/glidonaut

# Both stages always run, so that a failure in the first does not hide the
# sanitizers' findings; the run fails if either failed. The browser tests
# play the browser build, so it is built first.
test: build web
	@status=0; \
	(cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	$(MAKE) --no-print-directory test-sanitized || status=1; \
	if [ $$status -ne 0 ]; then echo "make test: a test stage failed"; fi; \
	exit $$status

# The logic tests and the long headless play again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in their own folder; any
# report fails the run.
SANITIZE_DIR ?= $(BUILD_DIR)/asan

test-sanitized: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIDONAUT_SANITIZE=ON -DGLIDONAUT_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target sanitized_tests
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L sanitized

# Runs every benchmark (`make build` has built them), the browser build's
# too; the figures land in build/bench/.
bench: build web
	./$(BUILD_DIR)/bench/run_bench

# The Debian package, build/glidonaut_VERSION_ARCH.deb: a build of its own in
# Debian's layout for games, with Debian's hardening flags, packed by CPack
# from the install rules.
PACKAGE_DIR ?= $(BUILD_DIR)/package
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

package: deps
	@cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIDONAUT_DEB_PACKAGE=ON \
	    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DGLIDONAUT_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS)
	@rm -f $(PACKAGE_DIR)/glidonaut_*.deb $(BUILD_DIR)/glidonaut_*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB
	cp $(PACKAGE_DIR)/glidonaut_*.deb $(BUILD_DIR)/

# The browser build in build/web/ and build/glidonaut-web.zip (see
# web/web.cmake), a target of the desktop build.
web: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target web -- --no-print-directory

# Serves the browser build on this machine only (127.0.0.1) and prints the
# address to open; WEB_PORT=0 takes any free port.
WEB_PORT ?= 8000

web-run: web
	@python3 web/serve.py $(BUILD_DIR)/web $(WEB_PORT)

clean:
	rm -rf $(BUILD_DIR)
