#!/usr/bin/env bash
# How scripts/fuzz runs a fuzzer and tells what it found, with a stand-in for the libFuzzer
# program that reports a given peak of memory and, as libFuzzer does, stops with an
# out-of-memory finding when that peak passes its -rss_limit_mb. A run within the limit ends
# in one line with the peak; a blow-up of many times the 256 MiB that the loader lets a
# picture take is a finding: status 1, the input kept, a line saying so.
# Usage: fuzz_run_test.sh SOURCE_DIR
set -euo pipefail
source=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

cat >"$scratch/fuzzer" <<'FUZZER'
#!/usr/bin/env bash
limit=2048 prefix=
for arg; do
  case $arg in
    -rss_limit_mb=*) limit=${arg#*=} ;;
    -artifact_prefix=*) prefix=${arg#*=} ;;
    -*) ;;
    *) mkdir -p "$arg" ;;
  esac
done
if [ "$PEAK_MB" -gt "$limit" ]; then
  echo "==7== ERROR: libFuzzer: out-of-memory (used: ${PEAK_MB}Mb; exceeds: ${limit}Mb)"
  echo "blow-up" >"${prefix}oom-da39a3ee"
  exit 1
fi
echo "#4096 DONE   cov: 812 ft: 2345 corp: 97/3120b lim: 4096 exec/s: 68 rss: ${PEAK_MB}Mb"
echo "stat::number_of_executed_units: 4096"
echo "stat::peak_rss_mb:              $PEAK_MB"
FUZZER
chmod +x "$scratch/fuzzer"

# name, peak in MB, and what the run must give: "passes" or "finding".
while read -r name peak want; do
  work=$scratch/$name-$peak
  mkdir -p "$work/artifacts"
  status=0
  (cd "$source" && source scripts/lib/fuzz.sh &&
    PEAK_MB=$peak fuzz_one "$name" "$scratch/fuzzer" 60 "$work" "$work/artifacts") \
    >"$work/out" 2>&1 || status=$?
  case $want in
    passes)
      [ "$status" -eq 0 ] || fail "$name at $peak MB: status $status: $(cat "$work/out")"
      grep -q "^$name: 4096 runs, 812 edges .*; peak memory $peak MB of the [0-9]* MB allowed$" \
        "$work/out" || fail "$name at $peak MB: no line with the peak: $(cat "$work/out")"
      ;;
    finding)
      [ "$status" -eq 1 ] || fail "$name at $peak MB is no finding: status $status: $(cat "$work/out")"
      [ -s "$work/artifacts/oom-da39a3ee" ] || fail "$name at $peak MB: the input is not kept"
      grep -q "^the $name fuzzer went past [0-9]* MB of memory: its input is in $work/artifacts/" \
        "$work/out" || fail "$name at $peak MB: no line about the blow-up: $(cat "$work/out")"
      ;;
  esac
done <<'CASES'
png 803 passes
png 1536 finding
text 120 passes
text 1536 finding
CASES

[ "$failures" -eq 0 ]
