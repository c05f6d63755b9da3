#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scenario tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the window test under a
# virtual display, each benchmark once (numbers printed, goals in their
# sources), the player's build's checks and the fuzzers for a short while.
# The test and bench builds are test builds (QM_DEVTOOLS): they carry the
# developer console and cheats.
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
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DQM_WERROR=ON \
  -DQM_DEVTOOLS=ON >/dev/null
cmake --build "$build" -j "$jobs"
export QM_REQUIRE_WINDOW_TEST=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

echo "== Battle test binaries, each run whole once in a shuffled order"
# ctest runs every test in a process of its own; run whole, the tests of a
# binary share one process, so anything one leaves behind for the next shows.
whole=()
while IFS= read -r program; do whole+=("$program"); done < <(
  find "$build/tests/battle" -type f -executable -name 'qm_*_tests' -not -path '*/CMakeFiles/*' | sort)
pids=()
for program in "${whole[@]}"; do
  (SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$program" --gtest_shuffle --gtest_brief=1 >"$program.whole.log" 2>&1 ||
    { echo "-- $(basename "$program") failed run whole:"; tail -n 60 "$program.whole.log"; exit 1; }) &
  pids+=("$!")
done
# They run while the benchmarks build; the benchmarks themselves run after.

echo "== Benchmarks (one short run each)"
bench="$root/build/bench"
# Through ccache when there is one, so the player's build below reuses these objects.
launch=()
if command -v ccache >/dev/null; then launch=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON -DQM_WERROR=ON \
  -DQM_DEVTOOLS=ON "${launch[@]}" >/dev/null
cmake --build "$bench" -j "$jobs"
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[[ "$failed" -eq 0 ]] || { echo "== Battle test binaries: a binary failed run whole"; exit 1; }
while IFS= read -r program; do
  echo "-- $(basename "$program")"
  "$program" --benchmark_min_time=0.05 --benchmark_color=false
done < <(find "$bench/bench" -type f -executable -not -path '*/CMakeFiles/*' | sort)

echo "== The player's build (no developer tools)"
"$root/tools/check_player_build.sh"

if [[ -x "$root/tools/fuzz.sh" ]]; then
  echo "== Fuzzing"
  "$root/tools/fuzz.sh" 30 15 30
fi
echo "== All tests passed"
