#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, benchmarks, fuzz targets)
# and runs every test through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)

scripts/setup

export CCACHE_DIR=${CCACHE_DIR:-$root/.cache/ccache}

cmake -S . -B build -G Ninja -DTOLKMAPS_BENCH=ON
cmake --build build -j "$jobs"

# The demo data set (real geodata through the tiler) that the render tests draw.
if [ -x scripts/demo-data ]; then
    scripts/demo-data
fi

# The fuzz targets need clang's libFuzzer; they build in their own tree.
cmake -S . -B build-fuzz -G Ninja -DTOLKMAPS_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$jobs"

# The layer libraries build with clang too, which checks the lock
# annotations (-Wthread-safety) as errors.
cmake -S . -B build-clang -G Ninja -DTOLKMAPS_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-clang -j "$jobs" --target tolkmaps_engine tolkmaps_qt

# Code that shares data across threads runs its concurrency tests under
# ThreadSanitizer in a third tree that builds only those test programs.
tsan_targets=()
if find tests -name '*ConcurrencyTest.cpp' | grep -q .; then
    cmake -S . -B build-tsan -G Ninja -DTOLKMAPS_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
    mapfile -t tsan_targets < <(ninja -C build-tsan -t targets all | sed -n 's/^\([A-Za-z0-9_]*_tsan_tests\): .*/\1/p')
    cmake --build build-tsan -j "$jobs" --target "${tsan_targets[@]}"
fi

# The engine, model, record library and service tests (unit, integration and
# concurrency) also run under AddressSanitizer with UndefinedBehaviorSanitizer
# in a fourth tree that builds only those test programs.
cmake -S . -B build-asan -G Ninja -DTOLKMAPS_ASAN=ON -DCMAKE_BUILD_TYPE=Debug
mapfile -t asan_targets < <(ninja -C build-asan -t targets all | sed -n 's/^\([A-Za-z0-9_]*_asan_tests\): .*/\1/p')
cmake --build build-asan -j "$jobs" --target "${asan_targets[@]}"

failed_steps=()
# Runs one CTest step; a failure is remembered with the names of its failed
# tests, so that the end of the log (all a CI summary may show) says what broke.
run_tests() {
    local step=$1 tree=$2
    shift 2
    local failed="$tree/Testing/Temporary/LastTestsFailed.log"
    rm -f "$failed"
    if "$@"; then return 0; fi
    if [ -s "$failed" ]; then
        failed_steps+=("$step: $(cut -d: -f2- "$failed" | tr '\n' ' ')")
    else
        failed_steps+=("$step: the step itself failed (no test result)")
    fi
}

# Every benchmark program runs once for a minimal time (label `bench`).
# View tests (label `view`) need a display: they run in one virtual X server,
# one at a time, since windows of test programs run side by side would
# overlap there and take each other's input.
run_tests main build ctest --test-dir build --output-on-failure -j "$jobs" -LE view
run_tests view build xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir build --output-on-failure -j 1 -L view
run_tests fuzz build-fuzz ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
if [ ${#tsan_targets[@]} -gt 0 ]; then
    TSAN_OPTIONS=halt_on_error=1 run_tests tsan build-tsan \
        ctest --test-dir build-tsan --output-on-failure -j "$jobs"
fi
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests asan build-asan ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The kit as an application developer gets it: installed into a scratch
# prefix, the example built out of tree against it and run to a complete
# map, a consumer built with pkg-config (scripts/check-package names what
# failed).
run_tests package build/package-check scripts/check-package build

if [ ${#failed_steps[@]} -gt 0 ]; then
    echo "test.sh: FAILED"
    printf '  %s\n' "${failed_steps[@]}"
    exit 1
fi
echo "test.sh: every step passed"
