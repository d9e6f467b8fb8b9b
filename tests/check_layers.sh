#!/usr/bin/env bash
# Proves that core's include paths reach base but neither engine nor game, and that no include climbs around them.
set -eu
compiler=$1
IFS=';' read -ra paths <<<"$2"
cd "$(dirname "$0")/../src"

reaches() {
    local header
    header=$(find "$1" -name '*.h' -print -quit)
    printf '#if !__has_include("%s")\n#error\n#endif\n' "$header" |
        (cd / && "$compiler" "${paths[@]/#/-I}" -x c++ -fsyntax-only - 2>/dev/null)
}

reaches base || { echo "core cannot include base"; exit 1; }
for library in engine game; do
    if reaches $library; then echo "core can include $library"; exit 1; fi
done
if grep -rnE '#include ".*\.\./' .; then echo "Includes name their library, never a parent folder"; exit 1; fi
