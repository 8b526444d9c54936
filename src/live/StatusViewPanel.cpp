/*
 * Shows the device's status record as a front panel and marks it when the record grows stale.
 * Activation registers the panel as a status observer and deactivation removes it; between the
 * two, each record that arrives refreshes the display, the lamps and, when the model changes, the
 * port names. A failed poll leaves the last record in view and only informs the stale mark.
 */
#include "live/StatusViewPanel.h"

#include <QLabel>

#include "controls/LCDView.h"
#include "controls/LEDIndicator.h"
#include "controls/Labels.h"
#include "device/DeviceStatus.h"
#include "device/SystemStatus.h"
#include "live/LeastSize.h"
#include "panels/StaleMark.h"

StatusViewPanel::StatusViewPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    LCDDisplayLabel = MakeLabel(this, QStringLiteral("LCD Display:"), {.frame = QRect(12, 8, 123, 20), .bold = true});
    LCDDisplay = new LCDView(this);
    LCDDisplay->setObjectName(QStringLiteral("LCDDisplay"));
    // PictureSize depends on the size chosen just above, so that has to be set before the
    // geometry.
    LCDDisplay->size = 2;
    // The picture takes its whole size; the indicators stand below it.
    LCDDisplay->setGeometry(QRect(QPoint(12, 31), LCDView::PictureSize(LCDDisplay->size)));
    LCDDisplay->backlightColor = QColor(0xF2, 0xFA, 0xFF);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1; 12 pixels of space
    // follow.
    const int indicatorsTop = LCDDisplay->geometry().bottom() + 1 + 12;
    IndicatorLabel =
        MakeLabel(this, QStringLiteral("Indicators:"), {.frame = QRect(12, indicatorsTop, 123, 20), .bold = true});

    static const char *const names[8] = {"Power",       "SD Memory Card", "RS-232 Port", "RS-485 Port",
                                         "DMX Port A", "DMX Port B",     "DMX Port C",  "DMX Port D"};
    // Lamps 0 to 3 fill the left column and 4 to 7 the right. Lamp 5 stands at x = 219, one step
    // of 28 below the top of its column.
    for (int i = 0; i < 8; ++i) {
        const int x = i < 4 ? 36 : 219;
        const int y = indicatorsTop + 23 + 28 * (i % 4);
        LEDs[i] = new LEDIndicator(this);
        LEDs[i]->setGeometry(x, y, 20, 20);
        LEDs[i]->onColor = QColor(0x66, 0x66, 0x66);
        LEDs[i]->offColor = Qt::black;
        LEDs[i]->flashType = 0;
        LEDLabels[i] = MakeLabel(this, QString::fromLatin1(names[i]), {.frame = QRect(x + 32, y, 123, 20)});
    }
    // Less than this cuts the picture or the lamps: whoever shows the view scrolls it instead.
    const QSize least(LCDDisplay->geometry().right() + 1 + 12, LEDLabels[3]->geometry().bottom() + 1 + 12);
    // Publishes the least size for whoever hosts the view; StatusEditorPanel reads it through
    // LeastSize::Of.
    LeastSize::Set(this, least);
    resize(least);
    // Over the display and the lamps: while the device's status polls fail they show its last record.
    // A page narrower than the view scrolls it, its left part first.
    new StaleAreaMark(this, &mStaleness, Qt::AlignLeft);
    hide();
}

StatusViewPanel::~StatusViewPanel()
{
    // Covers deletion while active; a second deactivation does nothing because mObserved is
    // already null.
    DeactivatePanel();
}

void StatusViewPanel::ActivatePanel()
{
    DeviceStatus *device = deviceStatus();
    // Already observing counts as active, so a repeated call does not register twice.
    if (!device || mObserved.Get())
        return;
    mObserved = device;
    device->SystemStatusObserverAdd(this, window());
}

void StatusViewPanel::DeactivatePanel()
{
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
    mObserved = nullptr;
}

void StatusViewPanel::SystemStatusChanged(SystemStatus status, bool)
{
    // The port names are rewritten only when the model changes. The high four bits select the
    // family: 0xE3 gives 0xE0 and the input and output names. Any other family keeps the names now
    // shown.
    if (status.modelID() != mBoardID) {
        mBoardID = status.modelID();
        static const char *const portsA0[4] = {"DMX Port A", "DMX Port B", "DMX Port C", "DMX Port D"};
        static const char *const portsE0[4] = {"DMX Input 1", "DMX Output 1", "DMX Input 2", "DMX Output 2"};
        const int family = mBoardID & 0xF0;
        const char *const *ports = family == 0xA0 ? portsA0 : family == 0xE0 ? portsE0 : nullptr;
        if (ports)
            for (int i = 0; i < 4; ++i)
                LEDLabels[4 + i]->setText(QString::fromLatin1(ports[i]));
    }
    const QByteArray lcd = status.lcdData();
    // The text ends at the first zero byte, or takes the whole field if there is none: "AB", zero,
    // "CD" shows as "AB".
    const qsizetype end = lcd.indexOf('\0');
    LCDDisplay->text(QString::fromLatin1(end < 0 ? lcd : lcd.left(end)));
    LCDDisplay->backlight(status.lcdBacklight());
    for (int i = 0; i < 8; ++i)
        LEDs[i]->SetFromPCBIndicatorValue(status.pcbIndicators(i), i == 0);
    // Tells the stale mark that the values now shown are current.
    mStaleness.ReplyArrived(true);
}

void StatusViewPanel::SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus)
{
    // The time of the last good status goes along, so the mark can count from that record and not
    // from this failure.
    mStaleness.ReplyFailedSince(failure, lastGoodStatus);
}
