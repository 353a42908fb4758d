#!/bin/sh
# The rooms of src/ and the rooms each may include: every arrow points down, to
# the loading helpers and the texts, and only the menu's room sees the others.
# Usage: rooms.sh SOURCE_DIR
set -eu
src=$1/src
failures=0
while read -r room allowed; do
    [ -n "$room" ] || continue
    [ -d "$src/$room" ] || { echo "FAIL: no room $room in $src"; failures=$((failures + 1)); continue; }
    for other in $(grep -r -h -o '#include "[a-z_]*/' "$src/$room" | sed 's/#include "//; s|/$||' | sort -u); do
        case " $room $allowed " in
        *" $other "*) ;;
        *)
            echo "FAIL: $room includes $other: $(grep -r -l "#include \"$other/" "$src/$room" | tr '\n' ' ')"
            failures=$((failures + 1))
            ;;
        esac
    done
done <<'ROOMS'
text
resources
language resources text
game resources text
screens resources text
main game language screens resources text
ROOMS
# Every room is in the table
for dir in "$src"/*/; do
    room=$(basename "$dir")
    grep -q "^$room\( \|$\)" "$0" || { echo "FAIL: $room is not in the table of rooms"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
echo "every room includes only the rooms below it"
