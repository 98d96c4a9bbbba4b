#!/bin/sh
# Draws the atlas page of the test skeleton (tests/fixtures/skeleton/fixture.png): one
# flat-coloured rectangle per region of fixture.atlas, with a dark edge so poses read well.
set -eu
out="${1:-$(dirname "$0")/../../tests/fixtures/skeleton/fixture.png}"
convert -size 128x128 xc:none -stroke '#202020' -strokewidth 2 \
  -fill '#3b6fd8' -draw 'rectangle 0,0 59,39' \
  -fill '#f2c49b' -draw 'rectangle 64,0 103,39' \
  -fill '#d83b3b' -draw 'rectangle 0,40 39,79' \
  -fill '#3aa655' -draw 'rectangle 40,40 89,55' \
  -fill '#2b7a3f' -draw 'rectangle 40,56 89,71' \
  -fill '#f09a30' -draw 'rectangle 0,80 39,91' \
  -fill '#303030' -draw 'rectangle 48,80 87,99' \
  -define png:exclude-chunks=date,time "PNG32:$out"
