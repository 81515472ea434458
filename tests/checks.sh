# Shared by the shell tests: a check that fails says why and counts, and the test goes on;
# its status at the end is whether any failed.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
