#pragma once
#include <QTemporaryDir>
#include <memory>

// Every test or benchmark program (every shard CTest runs at once) gets a home and a temporary
// folder of its own: preferences, caches and scratch files of one never meet another's, nor the
// machine's. CTest names a folder per entry (BREVANT_TEST_PRIVATE_DIR); each run makes its own folder
// in it, kept after the run and emptied by a later run once this one has ended, so that two runs of
// one build tree side by side never empty each other's. Run by hand, a new one is made and goes at
// the end, with what it returns.
// Exits the program when the folders cannot be made.
std::unique_ptr<QTemporaryDir> UsePrivateFolders();
