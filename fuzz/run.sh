#!/usr/bin/env bash
# Replays each target's corpus, then fuzzes each target for a bounded time and number of runs.
# Any crash, sanitizer report, leak or time-out fails. Usage: fuzz/run.sh <fuzz build folder>
# FUZZ_SECONDS (default 3) and FUZZ_RUNS (default 2000000) bound each target; FUZZ_SEED (default 1).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-3}
runs=${FUZZ_RUNS:-2000000}
seed=${FUZZ_SEED:-1}
work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
# The store and asset files the targets write: memory is faster than disk, and nothing is left behind.
if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

summary=()
for source in "$here"/targets/*.cpp; do
  target=$(basename "$source" .cpp)
  program="$build/fuzz/fuzz_$target"
  corpus="$here/corpus/$target"
  [ -x "$program" ] || { echo "missing fuzz target $program" >&2; exit 1; }
  [ -d "$corpus" ] || { echo "missing corpus $corpus" >&2; exit 1; }
  log="$work/$target.log"
  case "$target" in
    layout_reader) dict=(-dict="$here/dict/layout.dict") ;;
    json_converter | boost_load | game_server_reply | graph_reply) dict=(-dict="$here/dict/json.dict") ;;
    property_list | particle_file | sprite_sheet) dict=(-dict="$here/dict/plist.dict") ;;
    *) dict=() ;;
  esac
  # New inputs go to the scratch folder, never into the committed corpus.
  mkdir -p "$work/$target"
  if ! "$program" "$corpus"/* > "$log.replay" 2>&1; then
    cat "$log.replay" >&2
    echo "fuzz target $target fails on its corpus" >&2
    exit 1
  fi
  if ! "$program" -seed="$seed" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/$target-" -print_final_stats=1 "${dict[@]}" "$work/$target" "$corpus" > "$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz target $target failed; the input is in $work/$target-*" >&2
    exit 1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  summary+=("$(printf '%-20s %10s executions' "$target" "$executions")")
done
printf '%s\n' "${summary[@]}"
