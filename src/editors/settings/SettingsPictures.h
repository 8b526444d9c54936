#pragma once

// The pictures of the settings pages: section icons and the model pictures of the Hardware page.
namespace SettingsPictures {
void Register();
}
