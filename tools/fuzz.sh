#!/usr/bin/env bash
# Builds the libFuzzer targets (profile record reader, JSON reader, the
# profile's load and field reader) in their own clang tree and runs each for
# a while from the seed corpus in fuzz/corpus.
# Fails on the first crash, leak, timeout or sanitizer report; the input that
# caused it is kept under <build>/artifacts.
#
#   tools/fuzz.sh [record-seconds] [json-seconds] [profile-seconds]   (defaults: 60, 30 and 30)
#   QM_FUZZ_BUILD=<dir> picks the build tree (default: build/fuzz in the repository)
#   QM_FUZZ_JOBS=<n> caps the build's parallel jobs (default: every core)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QM_FUZZ_BUILD:-$ROOT/build/fuzz}
RECORD_SECONDS=${1:-60}
JSON_SECONDS=${2:-30}
PROFILE_SECONDS=${3:-30}
JOBS=${QM_FUZZ_JOBS:-$(nproc)}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

apt_install() {
  echo "fuzz.sh: installing $*" >&2
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  apt_install clang
fi
# The fuzzer runtime ships apart from the compiler.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  apt_install libclang-rt-14-dev
fi
# Without the symbolizer a crash report shows addresses, not function names;
# the runtime looks for it by its unversioned name, which llvm-14 does not
# put on PATH.
SYMBOLIZER=/usr/lib/llvm-14/bin/llvm-symbolizer
if [ ! -x "$SYMBOLIZER" ]; then
  apt_install llvm-14
fi
export ASAN_SYMBOLIZER_PATH="$SYMBOLIZER" LLVM_SYMBOLIZER_PATH="$SYMBOLIZER"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target qm_fuzz_record qm_fuzz_json qm_fuzz_profile -j"$JOBS"

run() {
  local name=$1 seconds=$2 max_len=${3:-}
  local corpus="$BUILD/corpus/$name" artifacts="$BUILD/artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz.sh: running $name for ${seconds}s" >&2
  # New inputs go to the working corpus; the seeds in the repository stay as they are.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/fuzz/qm_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 ${max_len:+-max_len=$max_len} -artifact_prefix="$artifacts/$name-" "$corpus" "$ROOT/fuzz/corpus/$name"
}

run record "$RECORD_SECONDS"
run json "$JSON_SECONDS"
# Profiles of a long-played game run to tens of KiB; inputs up to 1 MiB.
run profile "$PROFILE_SECONDS" 1048576
echo "fuzz.sh: no crashes" >&2
