#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer, each for the given seconds (default 1800) over a scratch copy
# of its corpus, and merges back into tests/fuzz/corpus the fewest inputs that reach code the corpus did not reach.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (targets as named in tests/fuzz/corpus; default all)
# QUORVEL_FUZZ_JOBS=N runs N targets at a time (default 1).
# Inputs that found a fault are kept in the build folder's findings/ and named in the summary.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVEL_FUZZ_BUILD:-$src/../build-$(basename "$src")-fuzz}
seconds=${1:-1800}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(ls "$src/tests/fuzz/corpus")

{
  bash "$src/scripts/install-deps.sh" clang libclang-rt-14-dev
  [ -f "$build/build.ninja" ] || cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON
  cmake --build "$build" --target "${targets[@]/#/fuzz_}"
} >&2

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$src/tests/sanitizers/ubsan.supp
export LSAN_OPTIONS=suppressions=$src/tests/sanitizers/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings=$build/findings

fuzz_target() {
  local target=$1
  local program=$build/tests/fuzz/fuzz_$target
  local corpus=$scratch/$target
  mkdir -p "$corpus" "$findings/$target"
  cp "$src/tests/fuzz/corpus/$target/"* "$corpus/"
  local executions=0 faults=0 slow=0 coverage= status runs line log unit
  local end=$((SECONDS + seconds))
  # A fault ends a run; the target runs again for the time left, up to five faults.
  while [ $SECONDS -lt $end ] && [ $faults -lt 5 ]; do
    log=$scratch/$target.log
    status=0
    nice -n 10 "$program" -max_total_time=$((end - SECONDS)) -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
      -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$findings/$target/" "$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    executions=$((executions + ${runs:-0}))
    line=$(grep -E ' cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
    [ -n "$line" ] && coverage=$(sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+).*/cov \1 ft \2/' <<<"$line")
    # The timeout is wall time, so a run slowed by a busy machine can look like a hang: the unit counts only when
    # it is slow again on its own, without nice.
    unit=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    if [ $status -ne 0 ] && [[ $unit == */timeout-* ]] && "$program" -timeout=1 "$unit" >/dev/null 2>&1; then
      rm -f "$unit"
      slow=$((slow + 1))
      continue
    fi
    if [ $status -ne 0 ]; then
      faults=$((faults + 1))
      cp "$log" "$findings/$target/fault-$faults.log"
      echo "fuzz_$target: fault $faults, log $findings/$target/fault-$faults.log" >&2
      grep -m 3 -E 'ERROR:|runtime error:|ALARM|Test unit written' "$log" >&2 || true
    fi
  done
  before=$(ls "$src/tests/fuzz/corpus/$target" | wc -l)
  # Edges without hit counts: an input joins the corpus only for code it reaches first, which keeps the corpus small.
  "$program" -set_cover_merge=1 -use_counters=0 -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
    "$src/tests/fuzz/corpus/$target" "$corpus" >"$scratch/$target.merge.log" 2>&1 || echo "fuzz_$target: merge failed" >&2
  after=$(ls "$src/tests/fuzz/corpus/$target" | wc -l)
  printf '%-12s %12s executions  %-20s %d faults  %d timeouts only under load  corpus %d -> %d files\n' \
    "$target" "$executions" "${coverage:-no coverage}" "$faults" "$slow" "$before" "$after" >"$scratch/$target.summary"
}

parallel=${QUORVEL_FUZZ_JOBS:-1}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_target "$target" &
done
wait
for target in "${targets[@]}"; do cat "$scratch/$target.summary"; done
