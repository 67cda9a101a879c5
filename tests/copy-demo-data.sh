#!/bin/sh
# copy-demo-data.sh FROM TO: a test's own game folder, made from the demo data in FROM. The pictures, nine
# tenths of its size, become symbolic links to FROM's own, so that the many tests running at once do not
# fill a small disk with copies of them; everything else is copied, for the test to write and cut. A
# test that changes a picture replaces its link (rm, or mv over it); it never writes through one.
set -e
[ $# -eq 2 ] || { echo "usage: copy-demo-data.sh FROM TO" >&2; exit 2; }
from=$(cd "$1" && pwd)
mkdir -p "$2"
for f in "$from"/* "$from"/.[!.]*; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  if [ "${f##*/}" = images ] && [ -d "$f" ]; then
    cp -Rs "$f" "$2/"
  else
    cp -R "$f" "$2/"
  fi
done
