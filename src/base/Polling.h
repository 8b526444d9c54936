#pragma once

// The hold on the periodic device polls. A window that must not be disturbed holds them back
// through platform::Application::PollingPause; the device's poll timer asks here before it sends, so
// the device layer needs no application to know.
namespace platform::Polling {

void Pause();
void Resume();
// Above zero while something holds the polls back.
int PauseCount();

} // namespace platform::Polling
