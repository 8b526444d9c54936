/*
 * Edits eight colours, each tied by its index to one button, one config key and one slot in two
 * arrays. A pick goes to the device when it differs from mLastColor, and the page counts as
 * touched while any slot of mLastColor differs from mOriginalColor. Loading makes the two arrays
 * equal, apply moves the original up to what is shown, and revert moves the last colour back and
 * sends it. A timer that lives from activation to deactivation steps the flashing of all buttons
 * together.
 */
#include "editors/settings/IndicatorsSettingsPanel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include "controls/ColorPropertyButton.h"
#include "core/BrevantUIHelpers.h"
#include "core/StringConversions.h"
#include "model/LibConfig.h"
#include "panels/DeviceCommand.h"
#include "platform/Anchors.h"
#include "platform/Colors.h"

namespace {

// What sets one member apart. The default is kept as text because it stands in for a missing
// config value and goes through the same conversion as a stored one.
struct IndicatorMember {
    const char *caption;
    const char *key;
    const char *defaultText;
    int left;
    int top;
};

// By member index.
const IndicatorMember kIndicatorMembers[IndicatorsSettingsPanel::kIndicatorCount] = {
    {"User 1", "station,user1", "00FF00", 148, 40},      {"User 2", "station,user2", "FF0000", 148, 70},
    {"User 3", "station,user3", "00FFFF01", 148, 100},   {"User 4", "station,user4", "FF00FF03", 148, 130},
    {"On", "station,onColor", "FFFFFF", 36, 40},         {"Off", "station,offColor", "00003F", 36, 70},
    {"Mixed", "station,mixedColor", "FFFF00", 36, 100},  {"Locked", "station,lockedColor", "3F0000", 36, 130},
};
// Index of the "Off" row, counted from 0: four user rows, then "On" at 4 and "Off" at 5. It has to
// move with the table if the rows are reordered.
constexpr int kIndicatorOffMember = 5;

// Top byte 255: the button shows "Default".
QColor IndicatorDefaultMarker()
{
    return platform::ColorFromValue(0xFF000000u);
}

bool SameIndicatorValue(const QColor &a, const QColor &b)
{
    // Compares the packed values, since QColor's own comparison also looks at how a colour is
    // specified and could tell apart two that are stored alike.
    return platform::ColorValue(a) == platform::ColorValue(b);
}

} // namespace

IndicatorsSettingsPanel::IndicatorsSettingsPanel(QWidget *parent) : SettingsSectionPanel(parent)
{
    setObjectName(QStringLiteral("IndicatorsSettingsPanel"));
    SectionLabel = MakeHeading(QStringLiteral("Default Indicator Colors:"), QRect(12, 10, 172, 20));
    for (int i = 0; i < kIndicatorCount; ++i) {
        auto *button = new ColorPropertyButton(this);
        button->setObjectName(QStringLiteral("Indicator%1").arg(i));
        button->setGeometry(kIndicatorMembers[i].left, kIndicatorMembers[i].top, 80, 20);
        button->setFocusPolicy(Qt::NoFocus);
        button->offColor = QColor(0x00, 0x00, 0x3F);
        button->allowsDefault = false;
        // TimerAction steps all buttons from the section's one timer, which keeps their flashing
        // in step.
        button->useInternalTimer = false;
        button->disableFlash = i == kIndicatorOffMember;
        platform::Anchors::Lock(button, platform::Anchors::Left | platform::Anchors::Top);
        connect(button, &ColorPropertyButton::UserChanged, this, [this, i] { Indicator_UserChanged(i); });
        mIndicators.append(button);
        // Both arrays start with the same valid colour, so no member counts as changed before the
        // first load.
        mOriginalColor[size_t(i)] = QColor(0, 0, 0);
        mLastColor[size_t(i)] = QColor(0, 0, 0);
    }
    for (int i = 0; i < kIndicatorCount; ++i)
        InitColorControl(Indicator(i), QString::fromLatin1(kIndicatorMembers[i].caption));
}

IndicatorsSettingsPanel::~IndicatorsSettingsPanel()
{
    StopTimer();
}

ColorPropertyButton *IndicatorsSettingsPanel::Indicator(int index) const
{
    // An index out of range gives null. The loops here use the result unchecked because they stay
    // below kIndicatorCount.
    return index >= 0 && index < mIndicators.size() ? mIndicators[index] : nullptr;
}

void IndicatorsSettingsPanel::InitColorControl(ColorPropertyButton *button, const QString &caption)
{
    button->propertyIndices = {0};
    button->propertyNames.append(caption);
    // Gives the list its one element. CopyToFields and DoRevert assign to propertyColors[0]
    // without a check and depend on it being there.
    button->propertyColors.append(IndicatorDefaultMarker());
}

void IndicatorsSettingsPanel::Indicator_UserChanged(int index)
{
    ColorPropertyButton *button = Indicator(index);
    if (!button || button->propertyColors.isEmpty())
        return;
    const QColor value = button->propertyColors[0];
    // Picking the colour that was last loaded or sent again sends no command.
    if (!SameIndicatorValue(value, mLastColor[size_t(index)])) {
        mLastColor[size_t(index)] = value;
        DeviceCommand::ShowStationColor(deviceCommands(), -1, -1, BrevantUIHelpers::GetIndicatorPropertyName(index, false),
                                        platform::ColorValue(value),
                                        {window(),
                                         QStringLiteral("The new colour could not be shown on the stations."),
                                         {QStringLiteral("The new colour"), QStringLiteral("shown on the stations")}});
    }
    bool dirty = false;
    // Looks at all members, not just the one picked: if "User 1" was changed and "On" is changed
    // and then put back, "User 1" still differs and the page stays touched.
    for (size_t i = 0; i < mOriginalColor.size() && !dirty; ++i)
        dirty = !SameIndicatorValue(mLastColor[i], mOriginalColor[i]);
    PageTouched(dirty);
    UpdateOffColors();
}

void IndicatorsSettingsPanel::UpdateOffColors()
{
    const QColor off = Indicator(kIndicatorOffMember)->propertyColors.value(0);
    // The first button speaks for all, since the constructor and the loop below give every button
    // the same off colour. A change to one button's offColor alone would break this shortcut.
    if (SameIndicatorValue(Indicator(0)->offColor, off))
        return;
    for (ColorPropertyButton *button : mIndicators)
        button->offColor = off;
}

void IndicatorsSettingsPanel::TimerAction()
{
    for (ColorPropertyButton *button : mIndicators)
        button->IndicatorUpdateAction();
}

void IndicatorsSettingsPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    for (int i = 0; i < kIndicatorCount; ++i) {
        const QString text = tree->GetStringValue(QString::fromLatin1(kIndicatorMembers[i].key),
                                                  QString::fromLatin1(kIndicatorMembers[i].defaultText));
        mOriginalColor[size_t(i)] = platform::ColorFromValue(StringConversions::StringToColor(text));
    }
    for (int i = 0; i < kIndicatorCount; ++i) {
        ColorPropertyButton *button = Indicator(i);
        button->propertyColors[0] = mOriginalColor[size_t(i)];
        // Writing into the button's list does not by itself ask for a repaint.
        button->update();
        // The loaded colour counts as already known to the device, so DoRevert has nothing to send
        // until something else is picked.
        mLastColor[size_t(i)] = mOriginalColor[size_t(i)];
    }
    UpdateOffColors();
}

void IndicatorsSettingsPanel::CopyFromFields(const QVariant &)
{
    LibConfig::Config *tree = ConfigToStore();
    if (!tree)
        return;
    // Each member is written, changed or not, so a key that was absent is given the default colour
    // shown for it.
    for (int i = 0; i < kIndicatorCount; ++i) {
        const QString key = QString::fromLatin1(kIndicatorMembers[i].key);
        const uint32_t colour = platform::ColorValue(Indicator(i)->propertyColors.value(0));
        Took(tree->SetStringValue(key, StringConversions::ColorToString(colour)), key);
    }
}

// What is applied becomes what Revert returns to and touched is judged against.
void IndicatorsSettingsPanel::DoApply()
{
    // mLastColor is left alone: it records what was last sent, and an apply sends nothing.
    for (int i = 0; i < kIndicatorCount; ++i)
        mOriginalColor[size_t(i)] = Indicator(i)->propertyColors.value(0);
}

void IndicatorsSettingsPanel::DoRevert()
{
    for (int i = 0; i < kIndicatorCount; ++i) {
        const size_t member = size_t(i);
        // Only members that were changed are sent: after a pick for "User 2" alone, one command
        // goes out instead of eight.
        if (SameIndicatorValue(mLastColor[member], mOriginalColor[member]))
            continue;
        Indicator(i)->propertyColors[0] = mOriginalColor[member];
        // Keeps the record of what was sent in line, so a second revert finds no difference and
        // sends nothing.
        mLastColor[member] = mOriginalColor[member];
        DeviceCommand::ShowStationColor(deviceCommands(), -1, -1, BrevantUIHelpers::GetIndicatorPropertyName(i, false),
                                        platform::ColorValue(mOriginalColor[member]),
                                        {window(),
                                         QStringLiteral("The stations could not be given back their colours."),
                                         {QStringLiteral("The stations"), QStringLiteral("given back their colours")}});
    }
}

void IndicatorsSettingsPanel::Event_PanelDidBecomeActive()
{
    // An activation that follows another without a deactivation between them would otherwise leave
    // two timers running and flash at double speed.
    StopTimer();
    mTimer = new QTimer(this);
    // 125 ms gives eight steps a second.
    mTimer->setInterval(125);
    mTimer->setSingleShot(false);
    connect(mTimer, &QTimer::timeout, this, &IndicatorsSettingsPanel::TimerAction);
    mTimer->start();
}

void IndicatorsSettingsPanel::Event_PanelWillBecomeInactive()
{
    StopTimer();
}

void IndicatorsSettingsPanel::closeEvent(QCloseEvent *event)
{
    // Closing may come without a deactivation, so the timer is ended here as well.
    StopTimer();
    SettingsSectionPanel::closeEvent(event);
}

void IndicatorsSettingsPanel::StopTimer()
{
    // Activation, deactivation, closing and the destructor all call this, in whatever order they
    // come, so finding no timer is normal.
    if (!mTimer)
        return;
    mTimer->stop();
    delete mTimer.data();
    mTimer = nullptr;
}
