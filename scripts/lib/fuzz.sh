# How scripts/fuzz runs one fuzzer and says what it found.

# The memory, in MB, past which a fuzzer's process counts as a blow-up, and so a finding:
# libFuzzer stops at it, and at any one allocation larger than it. Most of a healthy run's
# memory is AddressSanitizer's quarantine of freed blocks, 256 MB at the most: a minute's
# run over the PNG loader, which lets a decoded picture take 256 MiB, has peaked anywhere from
# 580 to 850 MB (a picture at the most decoded while the last one is still in the
# quarantine), and one over the text path at about 370 MB.
declare -A POMALUNE_FUZZ_RSS_LIMIT_MB=([png]=1280 [text]=768)

# fuzz_one NAME PROGRAM SECONDS WORK ARTIFACTS: runs the fuzzer PROGRAM for SECONDS over the
# corpus WORK/corpus/NAME, seeded from WORK/seeds/NAME, with its whole output in
# WORK/NAME.log. Then one line: its runs, its coverage, the corpus's size and its peak memory
# against the limit. A crash, a hang or a blow-up leaves its input in ARTIFACTS, shows the
# end of the log and stops the script with status 1.
fuzz_one() {
  local name=$1 program=$2 seconds=$3 work=$4 artifacts=$5
  local limit=${POMALUNE_FUZZ_RSS_LIMIT_MB[$name]}
  local log=$work/$name.log
  echo "fuzzing $name for ${seconds}s" >&2
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$limit" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work/corpus/$name" "$work/seeds/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    if grep -a -q 'ERROR: libFuzzer: out-of-memory' "$log"; then
      echo "the $name fuzzer went past ${limit} MB of memory: its input is in $artifacts/" \
        "(log: $log)" >&2
    else
      echo "the $name fuzzer failed: its input is in $artifacts/ (log: $log)" >&2
    fi
    exit 1
  fi
  # The last coverage line reads "#RUNS DONE cov: EDGES ft: FEATURES corp: ...".
  grep -a -E '^#[0-9]+[[:space:]]+DONE ' "$log" | tail -n 1 |
    awk -v name="$name" -v files="$(find "$work/corpus/$name" -type f | wc -l)" \
      -v peak="$(sed -n 's/^stat::peak_rss_mb:[[:space:]]*//p' "$log" | tail -n 1)" \
      -v limit="$limit" '{
        printf "%s: %d runs, %s edges and %s features covered, %d files in the corpus;", name,
          substr($1, 2), $4, $6, files
        printf " peak memory %s MB of the %s MB allowed\n", peak, limit
      }'
}
