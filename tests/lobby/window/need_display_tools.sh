# Sourced by the window tests: stops the test as skipped (77) when xvfb-run
# or ImageMagick's import is missing, or as failed when QM_REQUIRE_WINDOW_TEST=1.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v import >/dev/null 2>&1; then
  if [ "${QM_REQUIRE_WINDOW_TEST:-0}" = "1" ]; then
    echo "xvfb-run or import is missing and QM_REQUIRE_WINDOW_TEST=1: failing instead of skipping"
    exit 1
  fi
  echo "xvfb-run or import is missing: window test skipped"
  exit 77
fi
