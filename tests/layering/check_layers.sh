#!/usr/bin/env bash
# The dependency rules of the source tree, checked on its includes:
#   core includes nothing of ui, the programs or the tools;
#   ui includes nothing of the programs or the tools;
#   a program includes no other program;
#   the tools include nothing of ui or the programs.
set -uo pipefail
src="$1"
status=0

refuse() { # folder, extended regex of forbidden includes, rule
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1")
    if [ -n "$hits" ]; then
        echo "$3:"
        echo "$hits"
        status=1
    fi
}

refuse "$src/core" 'ui/|apps/|tools/' \
    "core must not depend on ui, the programs or the tools (and links no GUI module)"
refuse "$src/ui" 'apps/|tools/' "ui must not depend on the programs or the tools"
refuse "$src/tools" 'ui/|apps/' "the tools must not depend on ui or the programs"
for program in "$src"/apps/*/; do
    name=$(basename "$program")
    others=$(find "$src/apps" -mindepth 1 -maxdepth 1 -type d ! -name "$name" -printf '%f|' | sed 's/|$//')
    [ -n "$others" ] && refuse "$program" "apps/($others)/" "the program $name must not include another program"
done
[ $status -eq 0 ] && echo "dependency rules hold"
exit $status
