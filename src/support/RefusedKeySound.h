#pragma once

// The answer to a refused key: the controls report a refusal, and the user hears one beep for it, or
// reads a message for one the control put in words.
namespace RefusedKeySound {

// Makes every refusal the controls report beep once, and every one in words a message.
void Install();

} // namespace RefusedKeySound
