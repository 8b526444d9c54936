#pragma once
#include <functional>

class QDialog;

// Windows that ask or report while the program goes on: no nested event loop, so replies, polls
// and timers keep being served while one is up, and the caller goes on in a handler.
namespace platform::Dialogs {

// Shows dialog at once, modal as it is set (window-modal when it is set to nothing), and returns.
// Once it has finished the dialog is deleted from the event loop; finished, when given, then runs
// with its result. The deletion is arranged first, so a handler that throws still lets it go.
void Open(QDialog *dialog, std::function<void(int result)> finished = {});

} // namespace platform::Dialogs
