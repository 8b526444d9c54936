#pragma once
#include <QString>
#include <QStringList>

// The icon theme SVG files kept in the tree (tests/data/icons), for the tests and benchmarks that
// compare readers and renderers on real files: the same files on every machine, whatever it has
// installed.
namespace IconSample {

// How many files the sample holds; callers assert it, so a sample that went missing fails rather
// than passes with nothing read.
constexpr int kCount = 108;

// Every *.svg file of the sample, sorted by path.
QStringList Files();

// Where the sample is looked for, for a message when it comes out short.
QString Folder();

} // namespace IconSample
