#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, all at once at the
# lowest priority, and reports executions and findings per target.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# Builds with clang in $TALIREX_FUZZ_BUILD_DIR (default build-fuzz next to
# this folder). Each target grows its working corpus in that build folder,
# starting from fuzz/corpus/<target>; crash inputs land in
# <build>/fuzz-artifacts/<target>/. Keep a fixed crash as a regression case:
# copy its input to fuzz/regressions/<target>/.
# JOBS limits how many targets run at the same time (default: all).
set -euo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${TALIREX_FUZZ_BUILD_DIR:-$source_dir/build-fuzz}
all_targets=(dishes materials dish_norms material_norms selection staff discounts items accounts corrections sales)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all_targets[@]}")
jobs=${JOBS:-${#targets[@]}}

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALIREX_FUZZ=ON -DTALIREX_BUILD_TESTS=OFF -DTALIREX_BUILD_BENCH=OFF >/dev/null
nice cmake --build "$build" --target fuzzers

logs=$build/fuzz-logs
mkdir -p "$logs"
run_one() {
    local t=$1
    local corpus=$build/fuzz-corpus/$t artifacts=$build/fuzz-artifacts/$t
    mkdir -p "$corpus" "$artifacts"
    # A finding ends the run with a non-zero status; the summary reports it.
    nice -n 19 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" -rss_limit_mb=2048 -max_len=4096 \
        "$corpus" "$here/corpus/$t" >"$logs/$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-16s %14s %8s %s\n' target executions corpus findings
for t in "${targets[@]}"; do
    log=$logs/$t.log
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    corpus=$(find "$build/fuzz-corpus/$t" -type f | wc -l)
    findings=$(find "$build/fuzz-artifacts/$t" -type f | wc -l)
    printf '%-16s %14s %8s %s\n' "$t" "${execs:-?}" "$corpus" "$findings"
    if ((findings > 0)) || [[ -z $execs ]]; then
        status=1
        echo "  see $log and $build/fuzz-artifacts/$t/" >&2
    fi
done
exit $status
