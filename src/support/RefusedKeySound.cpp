#include "support/RefusedKeySound.h"

#include "controls/RefusedKey.h"
#include "platform/Ui.h"

namespace RefusedKeySound {

void Install()
{
    RefusedKey::SetAnswer([] { platform::Ui::Current().Beep(); });
}

} // namespace RefusedKeySound
