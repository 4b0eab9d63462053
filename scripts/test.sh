#!/usr/bin/env bash
# Sets everything up, builds the game and every test (plain and sanitized),
# and runs the whole suite. It fails when a test failed, and also when one
# did not run (skipped, for instance because what it needs cannot run here),
# naming it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh suite
# Every test, plain and sanitized; a group that cannot be built stops the
# configure instead of being left out.
scripts/build.sh -DBUILD_TESTING=ON -DTROVANA_SANITIZED_TESTS=ON -DTROVANA_ALL_TESTS=ON
cd build
mkdir -p Testing
status=0
# Three tests at a time on two cores, the longest first: the real-window tests
# spend much of their time waiting for the program, which the others use. The
# real-window tests run one at a time (a resource lock), each beside tests that
# keep the machine busy. Its output is kept for the check that every test ran.
ctest --output-on-failure --timeout 1200 --parallel 3 | tee Testing/suite-output.log || status=$?
../scripts/tests-not-run.sh Testing/suite-output.log Testing/Temporary/LastTest.log || status=1
exit "$status"
