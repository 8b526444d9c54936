/*
 * Shows one timecode event and writes each edit straight into it. CopyToFields takes the event and
 * fills the controls; the change handlers then store the control's value in that same object and
 * emit DataChanged. The time has two forms, a decimal event number in the model and a packed
 * 32-bit value in the field, and the two static converters go between them. An edited time goes to
 * newResID and leaves resID alone, so the event keeps its stored number while a new one is
 * pending.
 */
#include "editors/timecode/TimecodePropertiesPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/Labels.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperTextField.h"
#include "controls/TimecodeTextField.h"
#include "model/TimecodeResource.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"
#include "platform/MenuDispatcher.h"

namespace {

using platform::Anchors;

} // namespace

TimecodePropertiesPanel::TimecodePropertiesPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TimecodePropertiesPanel"));
    resize(580, 165);
    setFocusPolicy(Qt::NoFocus);

    HeadingLabel = MakeLabel(this, QStringLiteral("Properties"),
                             {.frame = QRect(12, 8, 100, 20), .locks = Anchors::Left | Anchors::Top});
    QFont heading = HeadingLabel->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    HeadingLabel->setFont(heading);

    NameLabel = MakeLabel(this, QStringLiteral("Name:"),
                          {.frame = QRect(36, 72, 80, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 71, 436, 22));

    TimeLabel = MakeLabel(this, QStringLiteral("Timecode:"),
                          {.frame = QRect(36, 40, 80, 20), .locks = Anchors::Left | Anchors::Top});
    ActionLabel = MakeLabel(this, QStringLiteral("Action:"),
                            {.frame = QRect(36, 104, 80, 20), .locks = Anchors::Left | Anchors::Top});

    ActionButton = new QVScriptButton(this);
    ActionButton->setObjectName(QStringLiteral("ActionButton"));
    ActionButton->setGeometry(124, 103, 436, 22);
    ActionButton->setFocusPolicy(Qt::NoFocus);
    ActionButton->showTestScript = false;
    Anchors::Lock(ActionButton, Anchors::Left | Anchors::Top | Anchors::Right);

    TimeField = new TimecodeTextField(this);
    TimeField->setObjectName(QStringLiteral("TimeField"));
    TimeField->setGeometry(124, 39, 88, 22);
    TimeField->timecode(0);
    Anchors::Lock(TimeField, Anchors::Left | Anchors::Top);

    // The name row is drawn below the time, yet Tab goes from the name to the time.
    setTabOrder(NameField, TimeField);

    connect(NameField, &SuperTextField::TextChange, this, &TimecodePropertiesPanel::NameField_TextChange);
    connect(ActionButton, &QVScriptButton::UserChanged, this, &TimecodePropertiesPanel::ActionButton_UserChanged);
    connect(TimeField, &TimecodeTextField::UserChanged, this, &TimecodePropertiesPanel::TimeField_UserChanged);
    // Paste aimed at the time field runs the field's own paste action.
    platform::MenuDispatcher::Register(TimeField, QStringLiteral("EditPaste"),
                                       [this] { return TimeField->EditPaste_Action(); });
}

TimecodePropertiesPanel::~TimecodePropertiesPanel() = default;

void TimecodePropertiesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

// For example, 1020304 splits into 1, 2, 3 and 4 and packs to 0x01020304.
uint32_t TimecodePropertiesPanel::ResIDToTimecode(int64_t number)
{
    // Exact integer quotients, truncated toward zero; only the low 32 bits of the sum count, so the
    // parts wrap as unsigned values and no number overflows.
    const int64_t frames = number % 100;
    const int64_t seconds = (number / 100) % 100;
    const int64_t minutes = (number / 10000) % 100;
    const int64_t hours = number / 1000000;
    return (uint32_t(hours) << 24) + (uint32_t(minutes) << 16) + (uint32_t(seconds) << 8) + uint32_t(frames);
}

// Undoes ResIDToTimecode as long as minutes, seconds and frames are below 100. A larger byte
// carries into the next pair: 100 frames give the number 100, which reads back as one second. The
// result is never negative, so it cannot be mistaken for the -1 that means no pending number.
int64_t TimecodePropertiesPanel::TimecodeToResID(uint32_t timecode)
{
    const int64_t hours = (timecode >> 24) & 0xFF;
    const int64_t minutes = (timecode >> 16) & 0xFF;
    const int64_t seconds = (timecode >> 8) & 0xFF;
    const int64_t frames = timecode & 0xFF;
    return hours * 1000000 + minutes * 10000 + seconds * 100 + frames;
}

// Only the controls are blanked and disabled; mEvent keeps whatever it held.
void TimecodePropertiesPanel::ClearFields()
{
    TimeField->setEnabled(false);
    TimeField->SetText(QString());
    NumberNameFields::Clear({NameField});
    ActionButton->setEnabled(false);
    ActionButton->script(QString());
}

void TimecodePropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    // On a refresh data is ignored and the held event is shown again. Otherwise data that holds no
    // timecode event leaves mEvent null, which clears the fields.
    if (!refresh)
        mEvent = std::dynamic_pointer_cast<TimecodeResource>(data.value<std::shared_ptr<Resource>>());
    PopulateUIWithData(mEvent);
}

void TimecodePropertiesPanel::FocusPanel()
{
    TimeField->setFocus(Qt::OtherFocusReason);
}

void TimecodePropertiesPanel::PopulateUIWithData(const std::shared_ptr<TimecodeResource> &event)
{
    if (!event || !event->valid) {
        ClearFields();
        return;
    }
    TimeField->setEnabled(true);
    // A pending number is shown ahead of the stored one, so a refresh does not undo the time just
    // typed. Zero counts as pending too; only a negative newResID means there is none.
    TimeField->timecode(ResIDToTimecode(event->newResID >= 0 ? event->newResID : event->resID));
    NumberNameFields::ShowName(NameField, event->name);
    ActionButton->setEnabled(true);
    ActionButton->script(event->action);
}

// The handlers check for a held event because there is nothing to write to before one has been
// handed over.
void TimecodePropertiesPanel::NameField_TextChange()
{
    if (!mEvent)
        return;
    mEvent->name = NameField->Text();
    emit DataChanged(mEvent);
}

void TimecodePropertiesPanel::ActionButton_UserChanged()
{
    if (!mEvent)
        return;
    mEvent->action = ActionButton->script();
    emit DataChanged(mEvent);
}

void TimecodePropertiesPanel::TimeField_UserChanged()
{
    if (!mEvent)
        return;
    // With event 1020304, typing 01:02:03:05 makes 1020305 the pending number while resID stays
    // 1020304.
    mEvent->newResID = TimecodeToResID(TimeField->timecode());
    // Typing the stored time back cancels the renumbering.
    if (mEvent->newResID == mEvent->resID)
        mEvent->newResID = -1;
    emit DataChanged(mEvent);
}
