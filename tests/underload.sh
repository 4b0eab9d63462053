#!/usr/bin/env bash
# Runs some tests of the suite again and again on a busy machine: a busy loop
# on every core for as long as the runs last, then a count of passes and
# every run's time. A real-window test must pass here as it does on a quiet
# machine.
#
#   tests/underload.sh [-n runs] [-l busy-loops] [-b build-folder] pattern
#
# pattern is a ctest -R pattern ("^tst_realsoak$", "tst_real|tst_windowplaces").
# Each run of the pattern is one ctest call; a failed run's output is kept
# in <build>/underload/<start time>-<pid>/run-<n>.log. The busy loops end
# with the script, and are bounded in time whatever happens to it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=20
loops="$(nproc)"
build="$root/build"
while getopts "n:l:b:" option; do
    case "$option" in
    n) runs="$OPTARG" ;;
    l) loops="$OPTARG" ;;
    b) build="$OPTARG" ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-n runs] [-l busy-loops] [-b build-folder] pattern" >&2; exit 2; }
pattern="$1"

logs="$build/underload/$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "$logs"
busy=()
stop_busy() {
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_busy EXIT
# No busy loop outlives a day, even if this script is killed outright.
for _ in $(seq "$loops"); do
    timeout 86400 sh -c 'while :; do :; done' &
    busy+=("$!")
done

echo "$runs runs of '$pattern', $loops busy loops, $(nproc) cores"
passed=0
started=$(date +%s)
for run in $(seq "$runs"); do
    log="$logs/run-$run.log"
    begin=$(date +%s.%N)
    if ctest --test-dir "$build" -R "$pattern" --output-on-failure >"$log" 2>&1; then
        result=passed
        passed=$((passed + 1))
        rm -f "$log"
    else
        result="FAILED (see $log)"
    fi
    end=$(date +%s.%N)
    printf 'run %d: %s in %.1f s, load %s\n' "$run" "$result" "$(echo "$end - $begin" | bc)" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
done
echo "$passed of $runs runs passed in $(($(date +%s) - started)) s"
[ "$passed" -eq "$runs" ]
