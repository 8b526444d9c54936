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

# Every file is read by one Perl, which a process per file would cost many times over.
find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inl' \) -print0 |
    sort -z | perl -0 -ne '
    BEGIN {
        # What runs a nested loop.
        my @patterns = (
            q{(?<![:\w])exec\s*\(},
            q{(?<!Application)::exec\s*\(},
            q{\bQEventLoop\b},
            q{\bprocessEvents\s*\(},
            q{\bQ(?:File|Color|Font|Input)Dialog\s*::\s*get\w+\s*\(},
            q{\bQMessageBox\s*::\s*(?:information|warning|critical|question|about|aboutQt)\s*\(},
            q{\bQWebEnginePage\s*::\s*(?:javaScriptAlert|javaScriptConfirm|javaScriptPrompt|chooseFiles)\s*\(},
        );
        $loop = join "|", @patterns;
        $loop = qr/$loop/;
        $found = 0;
    }
    chomp(my $file = $_);
    next if $file eq "src/platform/BlockingCalls.cpp";
    open(my $in, "<", $file) or die "check-loops: cannot read $file: $!\n";
    local $/;
    my $text = <$in>;
    close $in;
    # Block comments, line comments, character and string literals blanked, lines kept where they were.
    $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;
    $text =~ s{\x27(?:\\.|[^\x27\\\n])\x27}{\x27 \x27}g;
    $text =~ s{"(?:\\.|[^"\\\n])*"}{""}g;
    $text =~ s{//[^\n]*}{}g;
    my $number = 0;
    for my $line (split /\n/, $text, -1) {
        $number++;
        next unless $line =~ $loop;
        print STDERR "$file:$number: runs an event loop of its own; go through platform::BlockingCalls::Exec or the Ui: $line\n";
        $found = 1;
    }
    END { $? = $found; }
'
