#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, benchmarks, fuzz targets)
# and runs every test through CTest. Exits non-zero on any failure.
#
#   ./test.sh              every step, in the order below
#   ./test.sh --only STEP  rebuilds the tree of one step and reruns its tests
#
# Steps (each tree is a preset of CMakePresets.json):
#   main     the main tree: unit, integration, render tests, each benchmark once
#   view     the view tests in a virtual X server, at one and at two device
#            pixels per point (builds the main tree)
#   fuzz     the libFuzzer targets over their corpora (clang tree)
#   locks    the layer libraries with clang's lock annotation check
#   tsan     the concurrency tests under ThreadSanitizer
#   asan     the unit and integration tests under AddressSanitizer and UBSan
#   package  the installed kit: examples and consumers built against it
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)
all_steps=(main view fuzz locks tsan asan package)

usage() {
    local IFS='|'
    echo "usage: ./test.sh [--only ${all_steps[*]}]"
}

steps=("${all_steps[@]}")
case "${1:-}" in
    "") ;;
    --only)
        if [ $# -ne 2 ] || [[ ! " ${all_steps[*]} " =~ " $2 " ]]; then
            usage >&2
            exit 2
        fi
        steps=("$2")
        ;;
    --help|-h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac

scripts/setup

# The compiler cache stays in ccache's own folder, which outlives the clone;
# paths below the clone are hashed relative to it, so that another clone of
# the same commit on this machine hits the same entries.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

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

main_built=0
build_main() {
    [ $main_built -eq 1 ] && return
    cmake --preset main
    cmake --build --preset main -j "$jobs"
    # The demo data set (real geodata through the tiler) that the render tests draw.
    scripts/demo-data
    main_built=1
}

# The sanitizer trees build only their test programs, whose names end in
# _tsan_tests and _asan_tests.
build_sanitizer_tests() {
    local preset=$1 tree=$2 targets
    cmake --preset "$preset"
    mapfile -t targets < <(ninja -C "$tree" -t targets all | sed -n "s/^\([A-Za-z0-9_]*_${preset}_tests\): .*/\1/p")
    [ ${#targets[@]} -gt 0 ] || return 1
    cmake --build "$tree" -j "$jobs" --target "${targets[@]}"
}

# Every benchmark program runs once for a minimal time (label `bench`).
step_main() {
    build_main
    run_tests main build ctest --preset main -j "$jobs"
}

# View tests need a display: they run in one virtual X server, one at a
# time, since windows of test programs run side by side would overlap there
# and take each other's input.
step_view() {
    build_main
    run_tests view build xvfb-run -a -s "-screen 0 1600x1000x24" ctest --preset view
    # Again on a HiDPI screen: two device pixels per point.
    run_tests "view at 2x" build env QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1600x1000x24" \
        ctest --preset view -R '^(qt|quick)[.]'
}

step_fuzz() {
    cmake --preset fuzz
    cmake --build --preset fuzz -j "$jobs"
    run_tests fuzz build-fuzz ctest --preset fuzz -j "$jobs"
}

# Building is the check: -Wthread-safety reports a guarded member used
# without its lock as an error.
step_locks() {
    cmake --preset clang
    cmake --build --preset clang -j "$jobs"
}

# Code that shares data across threads runs its concurrency tests under
# ThreadSanitizer.
step_tsan() {
    find tests -name '*ConcurrencyTest.cpp' | grep -q . || return 0
    build_sanitizer_tests tsan build-tsan
    TSAN_OPTIONS=halt_on_error=1 run_tests tsan build-tsan ctest --preset tsan -j "$jobs"
}

# The engine, model, record library and service tests (unit, integration and
# concurrency) under AddressSanitizer with UndefinedBehaviorSanitizer.
step_asan() {
    build_sanitizer_tests asan build-asan
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests asan build-asan ctest --preset asan -j "$jobs"
}

# The kit as an application developer gets it: installed into a scratch
# prefix, the examples built out of tree against it and run to a complete
# map, a consumer built with pkg-config (scripts/check-package names what
# failed).
step_package() {
    build_main
    run_tests package build/package-check scripts/check-package build
}

for step in "${steps[@]}"; do
    "step_$step"
done

if [ ${#failed_steps[@]} -gt 0 ]; then
    echo "test.sh: FAILED"
    printf '  %s\n' "${failed_steps[@]}"
    exit 1
fi
echo "test.sh: passed: ${steps[*]}"
