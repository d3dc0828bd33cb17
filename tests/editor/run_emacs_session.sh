#!/usr/bin/env bash
# Runs emacs_session.el in batch Emacs with eglot against the program given, in a fresh folder
# that is also Emacs's home and XDG folders (so that nothing of the user's is read), with the
# program first on the PATH as `scenario-builder`, as docs/editor.md has it, and removes the
# folder afterwards.
# usage: run_emacs_session.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/scenario-emacs-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
ln -s "$program" "$work/bin/scenario-builder"
export HOME="$work/home" PATH="$work/bin:$PATH"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" \
    XDG_DATA_HOME="$work/data"
export SCENARIO_WORK="$work" SCENARIO_DOCS="$here/../../docs/editor.md"
timeout 120 emacs --batch -Q -l "$here/emacs_session.el" 2>&1
