#include "support/RefusedKeySound.h"

#include "controls/RefusedKey.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace RefusedKeySound {

void Install()
{
    RefusedKey::SetAnswer([] { platform::Ui::Current().Beep(); });
    RefusedKey::SetWordsAnswer([](QObject *context, const QString &message, const QString &explanation) {
        DeferredNotice::Tell(context, message, explanation);
    });
}

} // namespace RefusedKeySound
