/*
 * Shows four fade times in two rows of two number fields and passes edits on while the popup is
 * open. The constructor builds the controls, connects their signals and fills the fields, whose
 * texts are then the current state. A text change runs UpdateFadeTimes, which compares the fields
 * with mFadeTimes, the last set it stored, and emits ChangeFadeTimes on a difference. The OK and
 * Cancel handlers, also reached by Enter and Escape, emit before they close the window.
 */
#include "controls/QVFadeWindow.h"

#include <QKeyEvent>
#include <QLabel>

#include "base/Numbers.h"
#include "controls/Labels.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"

namespace {

float ReadField(const SuperTextField *field)
{
    return float(platform::LeadingNumber(field->Text()));
}
} // namespace

// A null anchor is allowed: the popup then gets no parent window and is not placed.
QVFadeWindow::QVFadeWindow(QWidget *anchor, const ResourceExtensions::FadeTimes &fadeTimes)
    : platform::PopupWindow(anchor ? anchor->window() : nullptr)
{
    setFixedSize(306, 144);
    SetBackgroundColor(QColor(0xFF, 0xFF, 0xE1));

    LabelTitle = MakeLabel(this, QStringLiteral("Fade Times"), {.frame = QRect(8, 8, 128, 20)});
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);
    LabelDelay = MakeLabel(this, QStringLiteral("Delay"), {.frame = QRect(142, 19, 60, 20)});
    LabelFade = MakeLabel(this, QStringLiteral("Fade"), {.frame = QRect(234, 19, 60, 20)});
    for (QLabel *label : {LabelDelay, LabelFade}) {
        QFont small = label->font();
        small.setPixelSize(10);
        label->setFont(small);
        label->setAlignment(Qt::AlignCenter);
    }
    LabelRising = MakeLabel(this, QStringLiteral("Rising Channels:"), {.frame = QRect(28, 40, 108, 20)});
    LabelFalling = MakeLabel(this, QStringLiteral("Falling Channels:"), {.frame = QRect(28, 74, 108, 20)});

    OKButton = new SuperPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(214, 111, 80, 20);
    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(122, 111, 80, 20);
    UpDelayField = MakeField(142, 39, 3);
    UpTimeField = MakeField(234, 39, 4);
    DownDelayField = MakeField(142, 73, 5);
    DownTimeField = MakeField(234, 73, 6);
    // Tab order: OK, Cancel, then the four fields; the focus starts in the first field.
    setTabOrder(UpDelayField, UpTimeField);
    setTabOrder(UpTimeField, DownDelayField);
    setTabOrder(DownDelayField, DownTimeField);
    setTabOrder(DownTimeField, OKButton);
    setTabOrder(OKButton, CancelButton);

    // Each arrow is centred in the gap between its row's fields: the left field ends at 142 + 60 =
    // 202, the right one starts at 234, and a 16 wide arrow at 210 leaves 8 on either side.
    ArrowUp = new platform::Canvas(this);
    ArrowUp->setGeometry(210, 41, 16, 16);
    ArrowUp->SetBackdrop(platform::Pictures::Named(QStringLiteral("Fade_Up")));
    ArrowDown = new platform::Canvas(this);
    ArrowDown->setGeometry(210, 75, 16, 16);
    ArrowDown->SetBackdrop(platform::Pictures::Named(QStringLiteral("Fade_Down")));
    for (platform::Canvas *arrow : {ArrowUp, ArrowDown}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    connect(OKButton, &SuperPushButton::Action, this, &QVFadeWindow::OKButton_Action);
    connect(CancelButton, &SuperPushButton::Action, this, &QVFadeWindow::CancelButton_Action);
    for (SuperTextField *field : {UpDelayField, UpTimeField, DownDelayField, DownTimeField})
        connect(field, &SuperTextField::TextChange, this, &QVFadeWindow::UpdateFadeTimes);

    if (anchor)
        PlaceBelow(anchor, 0, 0, anchor->height() - 1, false);
    // Cancel goes back to this set. SetFadeTimes leaves it alone, so a later call does not move
    // the point Cancel returns to.
    mInitialFadeTimes = fadeTimes;
    SetFadeTimes(fadeTimes);
    UpDelayField->setFocus();
}

QVFadeWindow::~QVFadeWindow() = default;

SuperTextField *QVFadeWindow::MakeField(int left, int top, int)
{
    auto *field = new SuperTextField(this);
    field->setGeometry(left, top, 60, 22);
    field->allowNumbersOnly = true;
    field->allowDecimals = true;
    field->allowNegatives = false;
    field->allowHexadecimal = false;
    field->selectAllOnFocus = true;
    field->pinMin = -2147483648LL;
    field->pinMax = 2147483647LL;
    field->pinDuringEntry = false;
    field->SetBorder(true);
    field->SetBackgroundColor(Qt::white);
    return field;
}

void QVFadeWindow::SetFadeTimes(const ResourceExtensions::FadeTimes &fadeTimes)
{
    UpTimeField->SetText(platform::NumberText(fadeTimes.upTime));
    UpDelayField->SetText(platform::NumberText(fadeTimes.upDelay));
    DownTimeField->SetText(platform::NumberText(fadeTimes.downTime));
    DownDelayField->SetText(platform::NumberText(fadeTimes.downDelay));
    // The baseline for the next UpdateFadeTimes, which stays silent while the fields still read as
    // this set.
    mFadeTimes = fadeTimes;
}

ResourceExtensions::FadeTimes QVFadeWindow::GetFadeTimes() const
{
    ResourceExtensions::FadeTimes times;
    times.upTime = ReadField(UpTimeField);
    times.upDelay = ReadField(UpDelayField);
    times.downTime = ReadField(DownTimeField);
    times.downDelay = ReadField(DownDelayField);
    return times;
}

void QVFadeWindow::UpdateFadeTimes()
{
    const ResourceExtensions::FadeTimes times = GetFadeTimes();
    // The text can change without the numbers changing, and such an edit ends here.
    if (ResourceExtensions::FadeTimesEqual(times, mFadeTimes))
        return;
    // Stored before the signal, so a slot that leads back into this method finds equal values and
    // causes no second report.
    mFadeTimes = times;
    emit ChangeFadeTimes(times);
}

void QVFadeWindow::OKButton_Action()
{
    // Keeps a second activation during closing from reporting again.
    if (IsClosing())
        return;
    emit ChangeFadeTimes(GetFadeTimes());
    CloseSelf();
}

// Compares the fields, not the history of reports: after 2 is edited to 3 and back to 2, both
// edits have been reported and Cancel has nothing to emit.
void QVFadeWindow::CancelButton_Action()
{
    if (IsClosing())
        return;
    // Puts the opener back where it was when the live reports changed it.
    if (!ResourceExtensions::FadeTimesEqual(GetFadeTimes(), mInitialFadeTimes))
        emit ChangeFadeTimes(mInitialFadeTimes);
    CloseSelf();
}

void QVFadeWindow::Event_Deactivate()
{
    // Emits nothing, so edits already reported stay in force, unlike with Cancel.
    CloseSelf();
}

void QVFadeWindow::keyPressEvent(QKeyEvent *event)
{
    // Qt has separate codes for the main Return key and the keypad's Enter. Handled keys return
    // early and never reach the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKButton_Action();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelButton_Action();
        return;
    }
    platform::PopupWindow::keyPressEvent(event);
}
