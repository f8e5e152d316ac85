#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Lorvex and starts the window.
# Arguments are passed to the program (for example --demo, or --config-dir DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DLORVEX_BUILD_TESTS=OFF -DLORVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target lorvex lorvex-cli
exec "$root/build/bin/lorvex" "$@"
