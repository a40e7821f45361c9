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

# The computer players call rules, never a screen. A topic's header declares
# its screen's routines under a line naming the screen's file
# ("// recruit_soldiers_screen.cpp", or set off by dashes,
# "// --- engagement_orders_screen.cpp ---") until the next line naming a file; one
# awk reads every header for those names, then every file of ai/ for a call
# of one of them.
headers=""
for file in $files; do
    case "$file" in *.h) headers="$headers $file" ;; esac
done
aifiles=""
for file in $files; do
    case "$file" in ai/*) aifiles="$aifiles $file" ;; esac
done
if [ -n "$aifiles" ]; then
    # shellcheck disable=SC2086
    awk '
        FNR == 1 { inScreen = 0 }
        phase != "ai" {
            if (match($0, /^\/\/[ \t]*(-+[ \t]*)?[A-Za-z0-9_]+\.cpp([ \t,:]|$)/)) {
                section = $0
                sub(/^\/\/[ \t]*(-+[ \t]*)?/, "", section)
                sub(/\.cpp.*/, ".cpp", section)
                inScreen = section ~ /_screen\.cpp$/
                next
            }
            # A declaration starts at the left margin; its name is the first
            # word that an opening bracket follows.
            if (!inScreen || $0 !~ /^[A-Za-z]/ || $0 ~ /^(typedef|using|struct|enum|class|namespace|template)[ \t]/) next
            if (match($0, /[A-Za-z_][A-Za-z0-9_]*\(/)) {
                name = substr($0, RSTART, RLENGTH - 1)
                if (!(name in screenOf)) screenOf[name] = section " in " FILENAME
            }
            next
        }
        {
            text = $0
            sub(/\/\/.*/, "", text)
            gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
            while (match(text, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
                word = substr(text, RSTART, RLENGTH)
                sub(/[ \t]*\($/, "", word)
                # A member or a qualified name of another scope is not the routine.
                before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
                if ((word in screenOf) && before != "." && before != ">" && before != ":") {
                    print FILENAME ":" FNR ": ai/ calls " word ", declared under // " screenOf[word]
                    found = 1
                }
                text = substr(text, RSTART + RLENGTH)
            }
        }
        END { exit found }
    ' $headers phase=ai $aifiles
    ai_status=$?
    [ $ai_status -eq 0 ] && echo "layers: ai/ calls no screen routine"
    [ $ai_status -ne 0 ] && status=$ai_status
fi
exit $status
