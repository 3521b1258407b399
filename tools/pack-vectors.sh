#!/usr/bin/env bash
# Packs a directory of processor test-vector files (*.json) into the one compressed bundle the vector
# suites read: for each file, in name order, a line "<name><TAB><size in bytes>" and then the file's bytes;
# the whole gzip-compressed (no name or time stamp, so the same files give the same bundle).
#   tools/pack-vectors.sh ../shared/testdata/z80 tests/cpu/vectors/z80.gz
set -euo pipefail
dir=${1:?usage: pack-vectors.sh DIRECTORY OUTPUT.gz}
out=${2:?usage: pack-vectors.sh DIRECTORY OUTPUT.gz}
[ -d "$dir" ] || { echo "pack-vectors: no directory $dir" >&2; exit 2; }
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
(
    cd "$dir"
    find . -maxdepth 1 -type f -name '*.json' -printf '%f\0' | LC_ALL=C sort -z |
        while IFS= read -r -d '' name; do
            printf '%s\t%s\n' "$name" "$(stat -c %s "$name")"
            cat "$name"
        done
) | gzip -9 -n > "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
echo "pack-vectors: $(gzip -l "$out" | awk 'NR == 2 { print $2 }') bytes of vectors from $dir in $out"
