#!/usr/bin/env bash
# Time and peak memory of the commands on a scenario whose line file repeats one mistaken
# record on every line: the built-in scenario with `pendenza  , 300x    , 4` (a position that
# is no number) written again and again before its first gradient, to SIZE megabytes.
#
#   bench/repeated_errors.sh [PROGRAM] [SIZES]
#
# PROGRAM is build/scenario-builder by default, SIZES "8.5 34" (megabytes of the line file).
# For each size it prints the seconds and the peak memory (max RSS, /usr/bin/time) of
# `compile`, `check --format json`, `view` and the language server given the line file in
# one didOpen and asked to shut down (its answer's size too), and the load before and after.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/scenario-builder}")
sizes=${2:-"8.5 34"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "program $program, load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# measure NAME COMMAND...: one run, its seconds and peak memory.
measure() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" || true
    read -r seconds kilobytes < <(tail -n 1 "$work/time")
    printf '  %-22s %7s s %8d MB  (%s bytes out)\n' "$name" "$seconds" $((kilobytes / 1024)) \
        "$(($(stat -c %s "$work/out") + $(stat -c %s "$work/err")))"
}

"$program" sources --dir "$work/builtin" >/dev/null
for size in $sizes; do
    folder="$work/scenario-$size"
    mkdir -p "$folder"
    cp "$work/builtin/Valdora_Rova_5284-.txt" "$folder/"
    python3 - "$work/builtin/Valdora_Rova_linea.txt" "$folder/Valdora_Rova_linea.txt" \
        "$size" "$work/lsp-$size" <<'PYTHON'
import json, sys
source = open(sys.argv[1], "rb").read()
first = source.index(b"pendenza  , 300    , 4")
mistake = b"pendenza  , 300x    , 4\r\n"
count = int(float(sys.argv[3]) * 1e6) // len(mistake)
text = source[:first] + mistake * count + source[first:]
open(sys.argv[2], "wb").write(text)
uri = "file://" + sys.argv[2]
def framed(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body
session = framed({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                  "params": {"capabilities": {}}})
session += framed({"jsonrpc": "2.0", "method": "initialized", "params": {}})
session += framed({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                   "params": {"textDocument": {"uri": uri, "languageId": "scenario",
                                               "version": 1,
                                               "text": text.decode("latin-1")}}})
session += framed({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
session += framed({"jsonrpc": "2.0", "method": "exit"})
open(sys.argv[4], "wb").write(session)
PYTHON
    echo "line file of $size MB ($(stat -c %s "$folder/Valdora_Rova_linea.txt") bytes):"
    names=(--dir "$folder" --route Valdora_Rova --train 5284)
    measure compile "$program" compile "${names[@]}"
    measure "check --format json" "$program" check --format json "${names[@]}"
    measure view "$program" view "${names[@]}" --out "$work/page.html"
    measure lsp sh -c "\"$program\" lsp < \"$work/lsp-$size\""
    rm -rf "$folder" "$work/lsp-$size" "$work/page.html"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
