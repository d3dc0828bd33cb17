#!/usr/bin/env bash
# The time of `make test`, stage by stage, in a fresh clone of the repository at HEAD: what
# continuous integration runs, with nothing built beforehand.
#
#   bench/make_test_stages.sh [FOLDER]    the clone goes into FOLDER (a new temporary folder
#                                         by default), which is left behind with its builds
#
# The stages are the Makefile's, one after the other in the order that `make test` reaches
# them, each with its own log in FOLDER/stage-logs/; a stage that fails stops the script with
# its log's end and exit status 1. It prints the commit, the machine's load before and after,
# and the seconds of each stage and of all of them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$(mktemp -d)/scenario-builder}
git clone -q "$top" "$folder"
cd "$folder"
mkdir -p stage-logs
echo "commit $(git rev-parse --short HEAD), $(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
total=0
for stage in packages check-format build test-plain lint test-sanitize windows \
             test-windows-beside-fuzz; do
    start=$(date +%s)
    if ! make "$stage" >"stage-logs/$stage.log" 2>&1; then
        tail -n 40 "stage-logs/$stage.log" >&2
        echo "make $stage failed: see $folder/stage-logs/$stage.log" >&2
        exit 1
    fi
    seconds=$(($(date +%s) - start))
    total=$((total + seconds))
    printf '%-14s %5d s\n' "$stage" "$seconds"
done
printf '%-14s %5d s\n' "all" "$total"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
