#pragma once

// The sound of a refused key: the controls report a refusal, and the user hears one beep for it.
namespace RefusedKeySound {

// Makes every refusal the controls report beep once.
void Install();

} // namespace RefusedKeySound
