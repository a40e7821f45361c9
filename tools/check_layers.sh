#!/bin/sh
# Fails when a folder of the game includes a header of a folder above it.
# Layers, lowest first: kit/ <- shell/ <- world/ <- the subsystem folders
# (which may include one another) <- frontend/ (the screens of the title and
# the program's entry, which may include everything).
cd "${1:-$(dirname "$0")/..}" || exit 2
subsystems="strategy talk domestic personal diplomacy battle combat ai events"

allowed() {
    case "$1" in
        kit) echo "kit" ;;
        shell) echo "kit shell" ;;
        world) echo "kit shell world" ;;
        frontend) echo "kit shell world $subsystems frontend" ;;
        *) echo "kit shell world $subsystems" ;;
    esac
}

status=0
for folder in kit shell world $subsystems frontend; do
    [ -d "$folder" ] || continue
    ok=$(allowed "$folder")
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -f "$file" ] || continue
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
        while IFS= read -r line; do
            target=$(printf '%s\n' "$line" | sed 's/.*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/')
            case " $ok " in
                *" $target "*) ;;
                *) echo "$file:${line%%:*}: $folder/ may not include $target/" ;;
            esac
        done
    done
done | {
    found=0
    while IFS= read -r report; do
        echo "$report"
        found=1
    done
    exit $found
} || status=1
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
