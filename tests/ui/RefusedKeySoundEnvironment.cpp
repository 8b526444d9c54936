#include <gtest/gtest.h>

#include "support/RefusedKeySound.h"

// The program makes a refused key beep at start-up; the windows under test hear it the same way.
namespace {

class RefusedKeySoundEnvironment : public testing::Environment {
public:
    void SetUp() override { RefusedKeySound::Install(); }
};

[[maybe_unused]] const testing::Environment *const kRefusedKeySound =
    testing::AddGlobalTestEnvironment(new RefusedKeySoundEnvironment);

} // namespace
