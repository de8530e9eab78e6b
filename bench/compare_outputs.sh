#!/usr/bin/env bash
# Compares two sets of outputs kept by compare_matrix.sh (KEEP_DIR) frame by frame: the framemd5
# of every decoded stream (each frame's timestamp, duration, size and checksum) must be equal.
# Prints one line per file, with whether the files are byte-identical (else how many bytes differ
# and the offset of the first, from 0), and exits non-zero when any decodes differently.
#   compare_outputs.sh BEFORE_DIR AFTER_DIR
set -euo pipefail
before=${1:?usage: compare_outputs.sh BEFORE_DIR AFTER_DIR}
after=${2:?usage: compare_outputs.sh BEFORE_DIR AFTER_DIR}
status=0
for file in "$before"/*; do
  name=$(basename "$file")
  if [ ! -f "$after/$name" ]; then
    echo "$name: missing in $after"
    status=1
    continue
  fi
  a=$(ffmpeg -hide_banner -loglevel error -i "$file" -map 0 -f framemd5 -)
  b=$(ffmpeg -hide_banner -loglevel error -i "$after/$name" -map 0 -f framemd5 -)
  if cmp -s "$file" "$after/$name"; then
    bytes="byte-identical"
  else
    first=$( (cmp "$file" "$after/$name" 2> /dev/null || true) | awk '{ sub(",", "", $5); print $5 - 1 }')
    count=$( (cmp -l "$file" "$after/$name" 2> /dev/null || true) | wc -l)
    bytes="$count bytes differ, the first at ${first:-the end}"
    [ "$(stat -c %s "$file")" = "$(stat -c %s "$after/$name")" ] || bytes="$bytes, sizes differ"
  fi
  if [ "$a" = "$b" ]; then
    echo "$name: equal ($(grep -vc '^#' <<< "$a") decoded frames), $bytes"
  else
    echo "$name: DIFFERENT, $bytes"
    status=1
  fi
done
exit $status
