#!/usr/bin/env python3
"""The compile database that clang-tidy reads: the build's own, with one entry per source file.

    cmake/lint_database.py BUILD/compile_commands.json OUT/compile_commands.json

The builds compile the files of a library in batches, one generated file that includes several
of them; clang-tidy checks each file as it is written, with the flags of its batch. The flags
that read GCC's precompiled headers are left out, so that every file is read with what it
includes itself.
"""
import json
import re
import sys

PRECOMPILED_HEADER = re.compile(r' -Winvalid-pch -include [^ "]*/cmake_pch\.hxx')
BATCH_FILE = re.compile(r'/unity_[0-9]+_cxx\.cxx$')
INCLUDED_FILE = re.compile(r'^#include "([^"]+)"$')


def files_of_batch(path):
    with open(path, encoding='utf-8') as batch:
        return [match.group(1) for match in map(INCLUDED_FILE.match, batch.read().splitlines())
                if match]


def main(source, destination):
    with open(source, encoding='utf-8') as database:
        entries = json.load(database)
    checked = []
    for entry in entries:
        command = PRECOMPILED_HEADER.sub('', entry['command'])
        if not BATCH_FILE.search(entry['file']):
            checked.append(dict(entry, command=command))
            continue
        files = files_of_batch(entry['file'])
        if not files:
            sys.exit(f'lint_database.py: {entry["file"]} names no source file')
        for file in files:
            checked.append(dict(entry, command=command.replace(entry['file'], file), file=file))
    with open(destination, 'w', encoding='utf-8') as database:
        json.dump(checked, database, indent=2)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: lint_database.py BUILD_DATABASE OUTPUT_DATABASE')
    main(sys.argv[1], sys.argv[2])
