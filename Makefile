# Convenience entry points; the build itself is CMake with Ninja.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps build run test sanitize clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: build
	cd $(BUILD) && ./tavro2

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

sanitize:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DTAVRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf $(BUILD)
