#!/usr/bin/env bash
# Fails when a CTest run left tests out, naming each one (skipped, or
# disabled) and, from the run's log, the reasons its Qt Test program gave:
# the suite never runs short without saying so. scripts/test.sh runs it on
# the suite's output.
#   scripts/tests-not-run.sh CTEST_OUTPUT [LAST_TEST_LOG]
# CTEST_OUTPUT is what ctest printed; LAST_TEST_LOG is that run's
# Testing/Temporary/LastTest.log of the build folder.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: scripts/tests-not-run.sh CTEST_OUTPUT [LAST_TEST_LOG]" >&2
    exit 2
fi
output=$1 log=${2:-}
if [ ! -f "$output" ]; then
    echo "no ctest output in $output" >&2
    exit 2
fi

# ctest lists them after its summary, one a line: "	 12 - tst_x (Skipped)".
mapfile -t not_run < <(sed -n '/^The following tests did not run:$/,/^$/ s/^[[:space:]]*[0-9]* - //p' "$output")
[ ${#not_run[@]} -eq 0 ] && exit 0

echo "The suite ran short: ${#not_run[@]} test(s) did not run." >&2
for entry in "${not_run[@]}"; do
    echo "  $entry" >&2
    if [ -z "$log" ] || [ ! -f "$log" ]; then continue; fi
    # The test's own output in the log, between "N/M Test: NAME" and its end.
    awk -v name="${entry% (*}" '
        /^[0-9]+\/[0-9]+ Test: / { inside = substr($0, index($0, "Test: ") + 6) == name }
        inside && /^<end of output>$/ { inside = 0 }
        inside && /^SKIP   : / { print "    " $0 }' "$log" >&2
done
exit 1
