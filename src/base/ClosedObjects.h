#pragma once

class QObject;

// Objects the program has let go of but not yet deleted: a window closed while a message or chooser
// was up waits hidden to be deleted until that has returned (platform::BlockingCalls). The device
// layer asks here, so that nothing new is sent for such a window and what comes back for it is
// dropped, as its deletion would have dropped it, without the device layer knowing of windows.
namespace platform::ClosedObjects {

using Test = bool (*)(const QObject *object);
// Installed by whoever holds such objects; until then nothing is held.
void Install(Test test);
// True when object lies in something let go of.
bool Holds(const QObject *object);

} // namespace platform::ClosedObjects
