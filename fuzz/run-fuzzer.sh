#!/usr/bin/env bash
# Runs one fuzz target of a -DQVL_FUZZ=ON build for a while:
#     fuzz/run-fuzzer.sh BUILD_DIR NAME [SECONDS]     (default 600)
# The corpus grows in BUILD_DIR/fuzz/runs/NAME/corpus (the seeds in BUILD_DIR/fuzz/corpus/NAME are read
# too); crashes, leaks and timeouts are written there as crash-*, leak-*, timeout-*; the log with the
# final statistics (executions, coverage) is BUILD_DIR/fuzz/runs/NAME/log.
set -euo pipefail
build=$(cd "$1" && pwd)
name=$2
seconds=${3:-600}
run=$build/fuzz/runs/$name
mkdir -p "$run/corpus"
cd "$run"
# A copy runs, so that the build may relink the target meanwhile.
cp "$build/fuzz/fuzz_$name" "$run/fuzz_$name"
exec "$run/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" "$build/fuzz/corpus/$name" >"$run/log" 2>&1
