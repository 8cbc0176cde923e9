# Lumo: a thin front over the CMake presets and the machine runner.
#   make build          firmware images and the board's volume (build/firmware/lumo.efi, lumo.fv)
#   make run            builds everything and powers on the emulated board
#                       FRESH=1 factory state, HEADLESS=1 no window, QEMU_FLAGS=... extra devices,
#                       VOLUME=lumo-probe.fv another volume of the build on the flash
#   make test           host tests under ASan and UBSan, then the machine tests
#   make host-tests     host tests only (with the machine runner's own tests)
#   make machine-tests  machine scenarios (ONLY=name, or names with commas)
#   make fuzz           runs each fuzz target for FUZZ_SECONDS (60) from its seeds
#   make bench          the speed and size figures beside their targets (NO_MACHINE=1 leaves
#                       out the one measured in the emulated machine)
#   make storm          100,000 random keys and pointer events through the whole setup, on an
#                       optimised build under the sanitizers (STORM_EVENTS for another count,
#                       STORM_SEED to replay another stream)
#   make format         reformat the sources in place

SHELL := /bin/bash
JOBS ?= $(shell nproc)
PYTHON ?= python3

.PHONY: all build host-build run test host-tests machine-tests fuzz storm tools format check-format tidy clean bench

all: build

tools:
	@tools/setup-machine

build: tools
	cmake --preset firmware >/dev/null
	cmake --build --preset firmware -j $(JOBS)

host-build: tools
	cmake --preset host >/dev/null
	cmake --build --preset host -j $(JOBS)

host-tests: host-build
	ctest --preset host -j $(JOBS)
	$(PYTHON) -m unittest discover -s tests/machine/runner -q

machine-tests: build
	$(PYTHON) tests/machine/run_scenarios.py --build build/firmware $(if $(ONLY),--only $(ONLY))

test: host-tests machine-tests

run: build
	$(PYTHON) tools/machine/run.py --build build/firmware $(if $(FRESH),--fresh) \
	  $(if $(HEADLESS),--headless) $(if $(VOLUME),--volume "$(VOLUME)") \
	  $(if $(QEMU_FLAGS),--qemu-flags "$(QEMU_FLAGS)")

FUZZ_SECONDS ?= 60
fuzz:
	cmake --preset host >/dev/null
	cmake --build --preset host -j $(JOBS)
	for target in bmp jpeg jfif; do \
	  seeds=$$([ $$target = bmp ] && echo bmp || echo jpeg); \
	  mkdir -p build/fuzz/$$target; \
	  build/host/tests/fuzz/fuzz_$${target}_decoder -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/ build/fuzz/$$target build/host/tests/fuzz/seeds/$$seeds \
	    || exit 1; \
	done
	for target in dns_reply pppoe_discovery ppp_session update_index http_response zip_member; do \
	  mkdir -p build/fuzz/$$target; \
	  build/host/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/ build/fuzz/$$target tests/fuzz/seeds/fuzz_$$target \
	    || exit 1; \
	done
	# The image search starts from the board's own volume when the firmware is built.
	mkdir -p build/fuzz/firmware_image
	if [ -f build/firmware/lumo.fv ]; then cp build/firmware/lumo.fv build/fuzz/firmware_image/; fi
	build/host/tests/fuzz/fuzz_firmware_image -max_total_time=$(FUZZ_SECONDS) -max_len=1048576 \
	  -artifact_prefix=build/fuzz/ build/fuzz/firmware_image
	for target in config_strings nvar_walker load_option signature_list png; do \
	  mkdir -p build/fuzz/$$target; \
	  seeds=$$([ -d tests/fuzz/seeds/fuzz_$$target ] && echo tests/fuzz/seeds/fuzz_$$target); \
	  build/host/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/ build/fuzz/$$target $$seeds || exit 1; \
	done
	for target in parser:forms expression:expressions; do \
	  name=$${target%%:*}; seeds=$${target##*:}; \
	  mkdir -p build/fuzz/forms_$$name; \
	  build/host/tests/fuzz/fuzz_forms_$$name -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/ build/fuzz/forms_$$name build/host/tests/fuzz/seeds/$$seeds \
	    || exit 1; \
	done

bench: build
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	$(PYTHON) tests/bench/run_bench.py --firmware build/firmware --bench build/bench \
	  $(if $(NO_MACHINE),--no-machine)

STORM_EVENTS ?= 100000
storm: tools
	cmake -S . -B build/storm -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
	cmake --build build/storm -j $(JOBS) --target driver_tests
	LUMO_STORM_EVENTS=$(STORM_EVENTS) $(if $(STORM_SEED),LUMO_STORM_SEED=$(STORM_SEED)) \
	  build/storm/tests/driver/driver_tests --gtest_filter='EventStormTest.*'

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format-19 -i

check-format:
	git ls-files '*.cpp' '*.h' | xargs clang-format-19 --dry-run --Werror

tidy: host-build build
	tools/run-tidy

clean:
	rm -rf build
