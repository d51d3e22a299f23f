# Plimbo: one command to play, one to test. Both install the Debian packages
# they need first, so a fresh Debian 12 machine needs nothing else.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei \
	libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
	clang-format python3 xvfb \
	libmicrohttpd-dev libpq-dev libssl-dev postgresql curl wrk

# Only for `make fuzz`: libFuzzer and its sanitizers come with clang.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# make test SANITIZE=address,undefined: the whole suite under the sanitizers, in its own build
# folder (and with longer time-outs: everything runs a few times slower).
SANITIZE ?=
ifneq ($(SANITIZE),)
BUILD_DIR := build-sanitize
SANITIZE_FLAGS := -DPLIMBO_SANITIZE=$(SANITIZE)
TEST_TIMEOUT := 1500
endif
TEST_TIMEOUT ?= 300

# make fuzz [FUZZ_SECONDS=600] [FUZZ_JOBS=4] [FUZZ_TARGETS="scene config"]
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=

.PHONY: all deps configure build play serve test test-home bench clean format fuzz fuzz-deps

all: build

# Only the packages that are missing are installed; a machine that has them all
# is not touched (no apt-get update either).
# $(call install-missing,PACKAGES): apt-get installs those of the packages that are missing.
define install-missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

# make test builds with warnings as errors (WERROR=ON); other targets keep what the build
# directory has.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(if $(WERROR),-DPLIMBO_WERROR=$(WERROR)) $(SANITIZE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game, with a local plimbo-server while it runs when no server answers (tools/play.sh).
play: build
	@tools/play.sh $(BUILD_DIR) $(ARGS)

# The maker's server alone, in the foreground (Ctrl-C stops it). SERVER_ARGS adds options.
serve: build
	./$(BUILD_DIR)/plimbo-server --config server/plimbo-server.json $(SERVER_ARGS)

# The tests read a config of their own, whose server is a port where nothing listens, and keep
# their art cache apart: a developer's own config, cache or a local plimbo-server on 8077 never
# reach into a test run (tests that need a server start their own).
TEST_HOME = $(abspath $(BUILD_DIR))/test-home

# The benchmarks play the game too, so they run in the same home as the tests.
TEST_ENV = XDG_CONFIG_HOME=$(TEST_HOME)/config XDG_CACHE_HOME=$(TEST_HOME)/cache

test-home:
	@mkdir -p $(TEST_HOME)/config/plimbo && printf 'server = http://127.0.0.1:9/\n' > $(TEST_HOME)/config/plimbo/plimbo.conf

test: WERROR = ON
test: build test-home
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

bench: build test-home
	@set -e; for b in $$(find $(BUILD_DIR)/bench -maxdepth 2 -type f -name "bench_*" -perm -u+x | sort); do \
	  [ -x "$$b" ] || continue; echo "== $$(basename $$b)"; $(TEST_ENV) "$$b" $(BENCH_ARGS); done

fuzz-deps: deps
	$(call install-missing,$(FUZZ_PACKAGES))

# Builds the fuzz targets of tests/fuzz with clang and libFuzzer, then runs each for
# FUZZ_SECONDS, FUZZ_JOBS at a time.
fuzz: fuzz-deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DPLIMBO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run_fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

format:
	@git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
