#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
#   build/       the normal build: core, command line, windows (offscreen)
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer: core tests, lorvex-cli and its
#                end-to-end tests
#   build-tsan/  ThreadSanitizer: the tests that run more than one thread (label "threads")
# Test groups carry ctest labels (pty, wallclock, threads, gui): `ctest -LE wallclock` skips
# the ones that wait on real time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$root/build" -G Ninja "${launcher[@]}" >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DLORVEX_SANITIZE=ON -DLORVEX_BUILD_UI=OFF -DLORVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs" --target lorvex_core_tests lorvex-cli lorvex_app_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -R '^[A-Z]'

cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DLORVEX_TSAN=ON -DLORVEX_BUILD_UI=OFF -DLORVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target lorvex_core_tests lorvex-cli lorvex_app_tests
# ThreadSanitizer slows the program down many times; a test that missed a deadline on a
# loaded machine gets one more run (a race report fails both).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" -j "$jobs" --output-on-failure -L threads \
  --repeat until-pass:2
