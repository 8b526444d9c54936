#include "controls/LEDIndicator.h"

namespace {
const QColor dark(0x18, 0x18, 0x18);
const QColor unknown(0x80, 0x40, 0x00);

struct Decoded {
    QRgb color;
    uint8_t flashType;
};

// The bytes whose lit elements share one code; every other byte is unknown.
bool Decode(uint8_t value, Decoded &out)
{
    if (value & 0xC0)
        return false;
    const int red = value & 3, green = (value >> 2) & 3, blue = (value >> 4) & 3;
    int code = 0;
    for (int element : {red, green, blue}) {
        if (element == 0)
            continue;
        if (code != 0 && element != code)
            return false;
        code = element;
    }
    static const uint8_t flashOf[4] = {0, 0, 3, 1};
    out.flashType = flashOf[code];
    if (code == 0) {
        out.color = 0x181818;
        return true;
    }
    const int lit = (red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0);
    static const QRgb colors[8] = {0, 0xFF0022, 0x00FF44, 0xFFFF22, 0x0066FF, 0xFF22FF, 0x22FFFF, 0xFFFFFF};
    out.color = colors[lit];
    return true;
}
} // namespace

LEDIndicator::LEDIndicator(QWidget *parent) : platform::Canvas(parent) {}

bool LEDIndicator::LitAt(uint8_t flashType, int step)
{
    switch (flashType) {
    case 1: return step < 4;
    case 2: return step == 0 || step == 1 || step == 4 || step == 5;
    case 3: return step % 2 == 0;
    case 4: return step != 5 && step != 7;
    default: return true;
    }
}

void LEDIndicator::SetFromPCBIndicatorValue(uint8_t value, bool)
{
    offColor = dark;
    Decoded decoded{};
    if (Decode(value, decoded)) {
        onColor = QColor::fromRgb(decoded.color);
        flashType = decoded.flashType;
    } else {
        onColor = unknown;
        flashType = 0;
    }
}

void LEDIndicator::TimerAction(QTimer *)
{
    const QColor before = mColor;
    mColor = LitAt(flashType, mFlashStep) ? onColor : offColor;
    if (mColor != before)
        update();
    mFlashStep = (mFlashStep + 1) % 8;
}

void LEDIndicator::Open()
{
    TimerAction(nullptr);
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, [this] { TimerAction(mTimer); });
    mTimer->setInterval(125);
    mTimer->start();
}

void LEDIndicator::Close()
{
    if (mTimer)
        mTimer->stop();
}

void LEDIndicator::Paint(platform::Graphics &g)
{
    g.SetPenSize(2);
    g.SetDrawingColor(mColor);
    g.FillOval(1, 1, g.Width() - 2, g.Height() - 2);
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.DrawOval(0, 0, g.Width(), g.Height());
}
