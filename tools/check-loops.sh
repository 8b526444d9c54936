#!/usr/bin/env bash
# Fails when code under src/ runs an event loop of its own anywhere but in platform::BlockingCalls
# (src/platform/BlockingCalls.cpp): a dialog's, menu's or drag's exec, a QEventLoop, processEvents, or
# one of Qt's ready-made dialogs that run exec inside. Only there do such loops hold back the deletion
# of the windows that close under them. The application's main loop is no nested one and may run
# anywhere. Comments and string literals are not read. Usage: check-loops.sh [tree]
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$tree"
[ -d src ] || { echo "check-loops: no src folder in $tree" >&2; exit 2; }

# What runs a nested loop, as Perl patterns.
patterns=(
    '(?<![:\w])exec\s*\('
    '(?<!Application)::exec\s*\('
    '\bQEventLoop\b'
    '\bprocessEvents\s*\('
    '\bQ(File|Color|Font|Input)Dialog\s*::\s*get\w+\s*\('
    '\bQMessageBox\s*::\s*(information|warning|critical|question|about|aboutQt)\s*\('
    '\bQWebEnginePage\s*::\s*(javaScriptAlert|javaScriptConfirm|javaScriptPrompt|chooseFiles)\s*\('
)
pattern=$(IFS='|'; echo "${patterns[*]}")

found=0
while IFS= read -r -d '' file; do
    [ "$file" = src/platform/BlockingCalls.cpp ] && continue
    # Block comments, line comments, character and string literals blanked, lines kept where they were.
    hits=$(perl -0777 -pe '
        s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;
        s{'"'"'(?:\\.|[^'"'"'\\\n])'"'"'}{'"'"' '"'"'}g;
        s{"(?:\\.|[^"\\\n])*"}{""}g;
        s{//[^\n]*}{}g;
    ' "$file" | grep -nP "$pattern" || true)
    [ -z "$hits" ] && continue
    while IFS= read -r hit; do
        echo "$file:${hit%%:*}: runs an event loop of its own; go through platform::BlockingCalls::Exec or the Ui: ${hit#*:}" >&2
        found=1
    done <<<"$hits"
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inl' \) -print0 | sort -z)
exit $found
