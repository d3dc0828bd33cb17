#!/usr/bin/env bash
# Rebuilds tests/data/mistakes_compiled.txt, the compiled bytes (as digests) and exit status of
# every mistake of tests/compile_mistakes_test.cpp, from a reference program: a build of the
# program from before the compile told authors about those mistakes, whose compiled bytes are
# the ones the telling must not change. Run it on purpose only, with a reference program you
# trust, and review the difference before committing it.
#
# The file is recorded from a build of commit 8b72d4d, the compile command as it was before it
# warned about anything: `git worktree add --detach REF 8b72d4d`, then `cmake --preset default`
# and `ninja -C build scenario-builder` in REF, then this script with REF/build/scenario-builder.
# That build gives every line of the file as it stands.
#
# usage: tests/data/regenerate-mistakes.sh REFERENCE_PROGRAM [TEST_PROGRAM]
#        (default TEST_PROGRAM: build/tests/scenario_tests)
set -euo pipefail

data="$(cd "$(dirname "$0")" && pwd)"
reference="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
tests="${2:-$data/../../build/tests/scenario_tests}"

SCENARIO_REFERENCE_PROGRAM="$reference" "$tests" \
    --gtest_filter='Mistakes.CompileToTheBytesOfTheReferenceProgram'
wc -l "$data/mistakes_compiled.txt"
