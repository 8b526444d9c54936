#include "controls/ModifierKeyDetector.h"

#include "platform/Ui.h"

ModifierKeyDetector::ModifierKeyDetector(QObject *parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &ModifierKeyDetector::Event_Action);
}

void ModifierKeyDetector::Event_Action()
{
    auto optionDown = [] { return bool(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier); };
    if (optionDown() && !mOptionPressed) {
        mOptionPressed = true;
        emit OptionDown();
    } else if (!optionDown() && mOptionPressed) {
        mOptionPressed = false;
        emit OptionUp();
    }
}
