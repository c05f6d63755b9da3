#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scenario tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the window test under a
# virtual display, each benchmark once (numbers printed, goals in their
# sources), and the fuzzers for a short while.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QM_SETUP_TEST_TOOLS=1 "$root/tools/setup.sh"
jobs="$(nproc)"

echo "== Layers build one way (cmake/layers.txt)"
python3 "$root/tools/check_layers.py" --root "$root"

echo "== Table asset matches its sources"
python3 "$root/tools/tables/build_tbl_data.py" --check

echo "== Tests (sanitizers on)"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DQM_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
export QM_REQUIRE_WINDOW_TEST=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

echo "== Benchmarks (one short run each)"
bench="$root/build/bench"
cmake -S "$root" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON -DQM_WERROR=ON >/dev/null
cmake --build "$bench" -j "$jobs"
while IFS= read -r program; do
  echo "-- $(basename "$program")"
  "$program" --benchmark_min_time=0.05 --benchmark_color=false
done < <(find "$bench/bench" -type f -executable -not -path '*/CMakeFiles/*' | sort)

if [[ -x "$root/tools/fuzz.sh" ]]; then
  echo "== Fuzzing"
  "$root/tools/fuzz.sh"
fi
echo "== All tests passed"
