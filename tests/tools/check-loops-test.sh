#!/usr/bin/env bash
# The nested-loop check against small trees: each case is one line of code in one file, and whether the
# check must refuse it. A check that passes everything, or refuses everything, fails here.
set -uo pipefail
check=${1:?usage: check-loops-test.sh path/to/check-loops.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file, the line written as the file's third, expected outcome (pass or fail)
cases=(
    "src/platform/Ui.cpp|    box.exec();|fail"
    "src/platform/Ui.cpp|    return dialog->exec() == QDialog::Accepted;|fail"
    "src/platform/Ui.cpp|    QAction *chosen = menu.exec(globalPosition);|fail"
    "src/platform/Ui.cpp|    QAction *chosen = QMenu::exec(actions, globalPosition);|fail"
    "src/platform/Ui.cpp|    if (dialog.QDialog::exec ())|fail"
    "src/platform/ListBoxInput.cpp|    qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);|fail"
    "src/editors/stations/layout/LibraryView.cpp|    qdrag->exec(Qt::CopyAction, Qt::CopyAction);|fail"
    "src/app/Window.h|    int Run() { return mDialog->exec(); }|fail"
    "src/app/Window.cpp|    QEventLoop loop;|fail"
    "src/app/Window.cpp|    QCoreApplication::processEvents();|fail"
    "src/panels/Page.cpp|    const QString file = QFileDialog::getOpenFileName(this, title);|fail"
    "src/panels/Page.cpp|    const QString folder = QFileDialog::getExistingDirectory(this, title);|fail"
    "src/panels/Page.cpp|    const QColor colour = QColorDialog::getColor(Qt::red, this);|fail"
    "src/panels/Page.cpp|    const QString text = QInputDialog::getText(this, title, label);|fail"
    "src/panels/Page.cpp|    QMessageBox::warning(this, title, text);|fail"
    "src/panels/Page.cpp|    QMessageBox::question(this, title, text);|fail"
    "src/platform/HTMLView.cpp|    QWebEnginePage::javaScriptAlert(origin, msg);|fail"
    "src/platform/HTMLView.cpp|    return QWebEnginePage::chooseFiles(mode, oldFiles, types);|fail"
    "src/platform/BlockingCalls.cpp|    return dialog->exec();|pass"
    "src/platform/BlockingCalls.cpp|    QEventLoop loop;|pass"
    "src/app/Startup.cpp|    return QApplication::exec();|pass"
    "src/app/Startup.cpp|    return QCoreApplication::exec();|pass"
    "src/platform/Ui.cpp|    BlockingCalls::Exec(box.get());|pass"
    "src/platform/Ui.cpp|    QAction *chosen = BlockingCalls::Exec(menu.get(), globalPosition);|pass"
    "src/platform/Dialogs.cpp|    dialog->open();|pass"
    "src/app/Window.cpp|    process.execute(program, arguments);|pass"
    "src/app/Window.cpp|    RunExecutable(path);|pass"
    "src/app/Window.cpp|    QMessageBox::StandardButton button = QMessageBox::Ok;|pass"
    "src/app/Window.cpp|    // Not box.exec(): a window closed meanwhile would take the box along.|pass"
    "src/app/Window.cpp|    /* QEventLoop loop; loop.exec(); */|pass"
    "src/app/Window.cpp|    Log(\"menu.exec(pos) returned\");|pass"
    "src/app/Window.cpp|    Log(\"a \\\"quoted\\\" menu.exec(pos)\");|pass"
    "src/app/Window.cpp|    const QStringList frames = {QStringLiteral(\"QApplication.exec\")};|pass"
    "src/app/Window.cpp|    if (c == '\"') menu.exec(pos);|fail"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    # The last field is the outcome; a line may hold '|' itself.
    expected=${entry##*|}
    line=${entry#*|}
    line=${line%|*}
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include <QString>\nvoid Call()\n%s\n' "$line" >"$tree/$file"
    output=$("$check" "$tree" 2>&1)
    status=$?
    actual=pass
    [ "$status" -ne 0 ] && actual=fail
    if [ "$actual" != "$expected" ]; then
        echo "FAILED: $file with '$line': expected $expected, got $actual"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && ! grep -q "^$file:3: " <<<"$output"; then
        echo "FAILED: '$line' in $file was refused without naming $file:3"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# A block comment over several lines is not read, and a loop after it is found on its own line.
tree="$work/block"
mkdir -p "$tree/src/panels"
printf '/*\n  menu.exec(pos);\n*/\nvoid Call()\n{\n    menu.exec(pos);\n}\n' >"$tree/src/panels/Page.cpp"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || [ "$(grep -c '^src/' <<<"$output")" -ne 1 ] || ! grep -q '^src/panels/Page.cpp:6: ' <<<"$output"; then
    echo "FAILED: a loop after a block comment was not reported at src/panels/Page.cpp:6 alone"
    echo "$output"
    failures=$((failures + 1))
fi

# Every file is read: one loop among many clean files is found, in a header too.
tree="$work/many"
mkdir -p "$tree/src/core" "$tree/src/app"
for i in $(seq 1 30); do
    printf 'int F%d() { return %d; }\n' "$i" "$i" >"$tree/src/core/File$i.cpp"
done
printf '#pragma once\nstruct Asker {\n    int Ask() { return mBox->exec(); }\n};\n' >"$tree/src/app/Asker.h"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || [ "$(grep -c '^src/' <<<"$output")" -ne 1 ] || ! grep -q '^src/app/Asker.h:3: ' <<<"$output"; then
    echo "FAILED: the one loop among many files was not reported at src/app/Asker.h:3 alone"
    echo "$output"
    failures=$((failures + 1))
fi

# A tree without sources is an error, not a pass.
mkdir -p "$work/empty"
if "$check" "$work/empty" >/dev/null 2>&1; then
    echo "FAILED: a tree without src passed"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
