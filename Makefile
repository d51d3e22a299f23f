# Plimbo: one command to play, one to test. Both install the Debian packages
# they need first, so a fresh Debian 12 machine needs nothing else.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PACKAGES := cmake make g++ pkg-config \
	libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core \
	libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
	clang-format python3 xvfb \
	libmicrohttpd-dev libpq-dev libssl-dev postgresql curl wrk

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build play serve test bench clean format

all: build

# Only the packages that are missing are installed; a machine that has them all
# is not touched (no apt-get update either).
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

# make test builds with warnings as errors (WERROR=ON); other targets keep what the build
# directory has.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(if $(WERROR),-DPLIMBO_WERROR=$(WERROR)) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game, with a local plimbo-server while it runs when no server answers (tools/play.sh).
play: build
	@tools/play.sh $(BUILD_DIR) $(ARGS)

# The maker's server alone, in the foreground (Ctrl-C stops it). SERVER_ARGS adds options.
serve: build
	./$(BUILD_DIR)/plimbo-server --config server/plimbo-server.json $(SERVER_ARGS)

test: WERROR = ON
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@set -e; for b in $$(find $(BUILD_DIR)/bench -maxdepth 2 -type f -name "bench_*" -perm -u+x | sort); do \
	  [ -x "$$b" ] || continue; echo "== $$(basename $$b)"; "$$b" $(BENCH_ARGS); done

format:
	@git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
