#!/bin/bash
# Writes po/vornheld.pot from the texts the code marks (tr, trf, N_), and brings every
# po/<language>.po up to it with msgmerge. The po test fails while either is behind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tests/po/extract.sh po/vornheld.pot
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-output "$po" po/vornheld.pot
done
echo "po/vornheld.pot: $(grep -c '^msgid "' po/vornheld.pot) entries (the first is the header)"
