#!/bin/sh
# Fails when a folder of the game includes a header of a folder above it.
# Layers, lowest first: kit/ <- shell/ <- world/ <- widgets/ (the lists,
# sheets, windows and pickers several subsystems share) <- the subsystem
# folders (which may include one another) <- frontend/ (the screens of the
# title and the program's entry, which may include everything).
# One grep over every file and one awk over its lines: a process per include
# line took minutes on a loaded machine.
cd "${1:-$(dirname "$0")/..}" || exit 2
subsystems="strategy talk domestic personal diplomacy battle combat ai events"

files=""
for folder in kit shell world widgets $subsystems frontend; do
    [ -d "$folder" ] || continue
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -f "$file" ] && files="$files $file"
    done
done
[ -n "$files" ] || { echo "layers: no source files found" >&2; exit 2; }

# shellcheck disable=SC2086
grep -H -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files |
awk -v subsystems="$subsystems" '
    BEGIN {
        n = split(subsystems, subs, " ")
        allowed["kit"] = " kit "
        allowed["shell"] = " kit shell "
        allowed["world"] = " kit shell world "
        allowed["widgets"] = " kit shell world widgets "
        middle = " kit shell world widgets "
        for (i = 1; i <= n; ++i) middle = middle subs[i] " "
        for (i = 1; i <= n; ++i) allowed[subs[i]] = middle
        allowed["frontend"] = middle "frontend "
        found = 0
    }
    {
        # file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        folder = file; sub(/\/.*/, "", folder)
        target = text
        if (match(text, /"[^\/"]*\//)) target = substr(text, RSTART + 1, RLENGTH - 2)
        if (index(allowed[folder], " " target " ") == 0) {
            print file ":" line ": " folder "/ may not include " target "/"
            found = 1
        }
    }
    END { exit found }
'
status=$?
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
