#pragma once

// The pictures of the splash, About box, update result and crash report windows: "Check_24",
// "App_Icon_64", "PreRelease" and the backdrops "Splash_1" to "Splash_23", all drawn by the program.
namespace SupportPictures {

// Registers them by name with the picture registry; later calls do nothing.
void Register();

} // namespace SupportPictures
