#!/bin/bash
# The template of the game's texts from its source folders, written to $1: every text
# the code marks with tr(), trf() or N_(), sorted, with the file each comes from.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
layers=$(sed -n 's/^set(VORNHELD_LAYERS \(.*\))$/\1/p' cmake/layers.cmake)
files=()
for layer in $layers; do
  for f in "$layer"/*.cpp "$layer"/*.h; do [ -e "$f" ] && files+=("$f"); done
done
xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=trf:1 --keyword=N_ \
  --add-comments=TRANSLATORS: --sort-output --add-location=file --package-name=vornheld \
  --msgid-bugs-address=developers@vornheld.example.org -o "$out" "${files[@]}"
# The header as this project writes it: UTF-8, no placeholders left.
sed -i -e 's/charset=CHARSET/charset=UTF-8/' -e '1,5d' -e '/^"POT-Creation-Date: /d' "$out"
sed -i '1i # The texts of Vornheld, for translators: copy to <code>.po and translate.' "$out"
