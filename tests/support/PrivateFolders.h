#pragma once
#include <QTemporaryDir>
#include <memory>

// Every test or benchmark program (every shard CTest runs at once) gets a home and a temporary
// folder of its own, emptied at its start: preferences, caches and scratch files of one never meet
// another's, nor the machine's. CTest names a folder per entry (BREVANT_TEST_PRIVATE_DIR), kept
// after the run; run by hand, a new one is made and goes at the end, with what it returns.
// Exits the program when the folders cannot be made.
std::unique_ptr<QTemporaryDir> UsePrivateFolders();
