#include "editors/timers/TimerPanelTime.h"

#include <QLabel>

#include "controls/CollapseGroup.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperRadioGroup.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "model/TimerResource.h"
#include "platform/Anchors.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

enum class TimerTimeFieldKind { Clock, Offset, Repeat };

SuperTextField *TimerTimeField(QWidget *parent, const char *name, const QRect &frame, TimerTimeFieldKind kind)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(frame);
    field->allowNumbersOnly = true;
    switch (kind) {
    case TimerTimeFieldKind::Clock:
        field->setAlignment(Qt::AlignRight);
        field->pinMin = -2147483648LL;
        field->pinMax = 2147483647LL;
        field->selectAllOnFocus = true;
        break;
    case TimerTimeFieldKind::Offset:
        field->setAlignment(Qt::AlignRight);
        field->pinMin = 0;
        field->pinMax = 360;
        field->pinDuringEntry = true;
        field->selectAllOnFocus = true;
        // Set quietly: the numbers-only rule would refuse the point.
        field->SetTextQuietly(QStringLiteral("88.88"));
        break;
    case TimerTimeFieldKind::Repeat:
        field->setAlignment(Qt::AlignLeft);
        field->pinMin = 1;
        field->pinMax = 360;
        field->pinDuringEntry = true;
        break;
    }
    Anchors::Lock(field, Anchors::Left | Anchors::Top);
    return field;
}

SuperRadioButton *TimerTimeRadio(SuperRadioGroup *group, const char *name, const QString &text, int left,
                                 int64_t value, bool on)
{
    auto *button = new SuperRadioButton(text, group);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 0, 44, 20);
    button->selectedValue = value;
    button->selected(on);
    return button;
}

SuperRadioGroup *TimerTimeRadioGroup(QWidget *parent, const char *name, const QRect &frame)
{
    auto *group = new SuperRadioGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(frame);
    Anchors::Lock(group, Anchors::Left | Anchors::Top);
    return group;
}

QVScriptButton *TimerTimeScript(QWidget *parent, const char *name, const QRect &frame)
{
    auto *button = new QVScriptButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->script(QStringLiteral("Test"));
    button->showTestScript = true;
    button->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(button, Anchors::Left | Anchors::Top | Anchors::Right);
    return button;
}

CollapseGroup *TimerTimeBand(QWidget *parent, const char *name, int top)
{
    auto *group = new CollapseGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(0, top, 8, TimerPanelTime::kBandHeight);
    group->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(group, Anchors::Left | Anchors::Top);
    return group;
}

} // namespace

TimerPanelTime::TimerPanelTime(QWidget *parent) : TimerPane(parent)
{
    // A container of its own: its radio groups look for their buttons within the pane.
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
    // The menus build their rows, the radio groups find their buttons and the bands record their
    // rows now, at the design positions, before anything folds.
    platform::WindowControls::OpenControls(this);
}

TimerPanelTime::~TimerPanelTime() = default;

void TimerPanelTime::CreateControls()
{
    using Kind = TimerTimeFieldKind;
    // Created in this order, which is also the stacking order where controls overlap.
    Time1RadioGroup = TimerTimeRadioGroup(this, "Time1RadioGroup", QRect(342, 73, 108, 22));
    Time1RadioAM = TimerTimeRadio(Time1RadioGroup, "Time1RadioAM", QStringLiteral("AM"), 0, 0, false);
    Time1RadioPM = TimerTimeRadio(Time1RadioGroup, "Time1RadioPM", QStringLiteral("PM"), 48, 1, true);
    Time1OffsetLabel = TimerPaneLabel(this, "Time1OffsetLabel", QStringLiteral("minutes"), QRect(286, 73, 54, 20));
    Time1OffsetField = TimerTimeField(this, "Time1OffsetField", QRect(228, 73, 46, 22), Kind::Offset);
    Time2OffsetLabel = TimerPaneLabel(this, "Time2OffsetLabel", QStringLiteral("minutes"), QRect(286, 137, 54, 20));
    Time2OffsetField = TimerTimeField(this, "Time2OffsetField", QRect(228, 136, 46, 22), Kind::Offset);
    Time1Label = TimerPaneLabel(this, "Time1Label", QStringLiteral("On:"), QRect(36, 72, 60, 20));
    Time1ActionLabel = TimerPaneLabel(this, "Time1ActionLabel", QStringLiteral("Action:"), QRect(36, 104, 60, 20));
    Time2Menu = TimerPaneMenu(this, "Time2Menu", QRect(116, 136, 100, 20),
                              {QStringLiteral("At"), QStringLiteral("After"), QStringLiteral("-"),
                               QStringLiteral("Sunset"), QStringLiteral("Sunset +"), QStringLiteral("Sunset -"),
                               QStringLiteral("-"), QStringLiteral("Sunrise"), QStringLiteral("Sunrise +"),
                               QStringLiteral("Sunrise -")});
    Time2Label = TimerPaneLabel(this, "Time2Label", QStringLiteral("Off:"), QRect(36, 136, 60, 20));
    Time2ColonLabel1 = TimerPaneLabel(this, "Time2ColonLabel1", QStringLiteral(":"), QRect(258, 137, 6, 20));
    Time2HourField = TimerTimeField(this, "Time2HourField", QRect(228, 136, 26, 22), Kind::Clock);
    Time2MinuteField = TimerTimeField(this, "Time2MinuteField", QRect(266, 136, 26, 22), Kind::Clock);
    Time2SecondField = TimerTimeField(this, "Time2SecondField", QRect(304, 136, 26, 22), Kind::Clock);
    Time2ColonLabel2 = TimerPaneLabel(this, "Time2ColonLabel2", QStringLiteral(":"), QRect(295, 136, 6, 20));
    Time2ActionLabel = TimerPaneLabel(this, "Time2ActionLabel", QStringLiteral("Action:"), QRect(36, 232, 60, 20));
    Time1Menu = TimerPaneMenu(this, "Time1Menu", QRect(116, 72, 100, 20),
                              {QStringLiteral("At"), QStringLiteral("-"), QStringLiteral("Sunset"),
                               QStringLiteral("Sunset +"), QStringLiteral("Sunset -"), QStringLiteral("-"),
                               QStringLiteral("Sunrise"), QStringLiteral("Sunrise +"), QStringLiteral("Sunrise -")});
    Time1ColonLabel1 = TimerPaneLabel(this, "Time1ColonLabel1", QStringLiteral(":"), QRect(258, 73, 6, 20));
    Time1HourField = TimerTimeField(this, "Time1HourField", QRect(228, 72, 26, 22), Kind::Clock);
    Time1MinuteField = TimerTimeField(this, "Time1MinuteField", QRect(266, 72, 26, 22), Kind::Clock);
    Time1SecondField = TimerTimeField(this, "Time1SecondField", QRect(304, 72, 26, 22), Kind::Clock);
    Time1ColonLabel2 = TimerPaneLabel(this, "Time1ColonLabel2", QStringLiteral(":"), QRect(295, 72, 6, 20));
    Time2HMSLabel = TimerPaneLabel(this, "Time2HMSLabel", QStringLiteral("(hh:mm:ss)"), QRect(342, 137, 80, 20));
    TypeLabel = TimerPaneLabel(this, "TypeLabel", QStringLiteral("Type:"), QRect(36, 40, 60, 20));
    TypeMenu = TimerPaneMenu(this, "TypeMenu", QRect(116, 40, 220, 20),
                             {QStringLiteral("0|Single Action"), QStringLiteral("2|Repeating Action"),
                              QStringLiteral("3|Hourly Schedule"), QStringLiteral("1|On/Off Timer")});
    Time2RadioGroup = TimerTimeRadioGroup(this, "Time2RadioGroup", QRect(342, 137, 108, 22));
    Time2RadioAM = TimerTimeRadio(Time2RadioGroup, "Time2RadioAM", QStringLiteral("AM"), 0, 0, false);
    Time2RadioPM = TimerTimeRadio(Time2RadioGroup, "Time2RadioPM", QStringLiteral("PM"), 48, 1, true);
    Time1Action = TimerTimeScript(this, "Time1Action", QRect(116, 104, 456, 20));
    Time2Action = TimerTimeScript(this, "Time2Action", QRect(116, 232, 456, 20));
    HeaderLabel = TimerPaneLabel(this, "HeaderLabel", QStringLiteral("Time of Day"), QRect(12, 8, 100, 20));
    TimerPaneHeading(HeaderLabel);
    FooterSeparator = new SuperSeparator(this);
    FooterSeparator->setObjectName(QStringLiteral("FooterSeparator"));
    FooterSeparator->setGeometry(32, 275, 556, 2);
    FooterSeparator->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(FooterSeparator, Anchors::Left | Anchors::Top | Anchors::Right);
    RepeatSecondsField = TimerTimeField(this, "RepeatSecondsField", QRect(157, 168, 42, 22), Kind::Repeat);
    RepeatSecondsCaption = TimerPaneLabel(this, "RepeatSecondsCaption", QStringLiteral("Seconds"),
                                          QRect(206, 169, 54, 20));
    RepeatSecondsLabel = TimerPaneLabel(this, "RepeatSecondsLabel", QStringLiteral("Repeat:"), QRect(36, 168, 60, 20));
    RepeatSecondsCaption1 = TimerPaneLabel(this, "RepeatSecondsCaption1", QStringLiteral("Every"),
                                           QRect(116, 168, 40, 20));
    Time1ActionGroup = TimerTimeBand(this, "Time1ActionGroup", 97);
    Time2Group = TimerTimeBand(this, "Time2Group", 129);
    RepeatSecondsGroup = TimerTimeBand(this, "RepeatSecondsGroup", 161);
    Time2ActionGroup = TimerTimeBand(this, "Time2ActionGroup", 225);
    HourlyScheduleGroup = TimerTimeBand(this, "HourlyScheduleGroup", 193);
    ScheduleLabel = TimerPaneLabel(this, "ScheduleLabel", QStringLiteral("Schedule:"), QRect(36, 200, 64, 20));
    HourlyScheduleButton = new QVHourlyScheduleButton(this);
    HourlyScheduleButton->setObjectName(QStringLiteral("HourlyScheduleButton"));
    HourlyScheduleButton->setGeometry(116, 200, 456, 20);
    HourlyScheduleButton->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(HourlyScheduleButton, Anchors::Left | Anchors::Top | Anchors::Right);

    connect(Time1RadioGroup, &SuperRadioGroup::UserChanged, this, &TimerPanelTime::Time1RadioGroup_UserChanged);
    connect(Time1OffsetField, &SuperTextField::TextChange, this, &TimerPanelTime::Time1OffsetField_TextChange);
    connect(Time2OffsetField, &SuperTextField::TextChange, this, &TimerPanelTime::Time2OffsetField_TextChange);
    connect(Time2Menu, &SuperPopupMenu::UserChanged, this, &TimerPanelTime::Time2Menu_UserChanged);
    connect(Time2HourField, &SuperTextField::TextChange, this, &TimerPanelTime::Time2HourField_TextChange);
    connect(Time2MinuteField, &SuperTextField::TextChange, this, &TimerPanelTime::Time2MinuteField_TextChange);
    connect(Time2SecondField, &SuperTextField::TextChange, this, &TimerPanelTime::Time2SecondField_TextChange);
    connect(Time1Menu, &SuperPopupMenu::UserChanged, this, &TimerPanelTime::Time1Menu_UserChanged);
    connect(Time1HourField, &SuperTextField::TextChange, this, &TimerPanelTime::Time1HourField_TextChange);
    connect(Time1MinuteField, &SuperTextField::TextChange, this, &TimerPanelTime::Time1MinuteField_TextChange);
    connect(Time1SecondField, &SuperTextField::TextChange, this, &TimerPanelTime::Time1SecondField_TextChange);
    connect(TypeMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelTime::TypeMenu_UserChanged);
    connect(Time2RadioGroup, &SuperRadioGroup::UserChanged, this, &TimerPanelTime::Time2RadioGroup_UserChanged);
    connect(Time1Action, &QVScriptButton::UserChanged, this, &TimerPanelTime::Time1Action_UserChanged);
    Time1Action->TestScript = [this](const QString &script) { return Time1Action_TestScript(script); };
    connect(Time2Action, &QVScriptButton::UserChanged, this, &TimerPanelTime::Time2Action_UserChanged);
    Time2Action->TestScript = [this](const QString &script) { return Time2Action_TestScript(script); };
    connect(RepeatSecondsField, &SuperTextField::TextChange, this, &TimerPanelTime::RepeatSecondsField_TextChange);
    connect(HourlyScheduleButton, &QVHourlyScheduleButton::UserChanged, this,
            &TimerPanelTime::HourlyScheduleButton_UserChanged);
}
