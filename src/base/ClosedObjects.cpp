/*
 * Keeps one process-wide test; Holds answers false for null or before Install.
 */
#include "base/ClosedObjects.h"

namespace platform::ClosedObjects {

namespace {
Test gTest = nullptr;
} // namespace

void Install(Test test)
{
    gTest = test;
}

bool Holds(const QObject *object)
{
    return object && gTest && gTest(object);
}

} // namespace platform::ClosedObjects
