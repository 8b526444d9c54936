// What each field of the cue properties tab accepts. A typed value counts only in its canonical
// form (12.5, not 12.50): anything else stays on screen in red and leaves the record alone, so a
// half-typed entry never reaches the device.
#include <QPointer>
#include <cmath>

#include "base/Numbers.h"
#include "controls/QVFadeWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"
#include "platform/Ui.h"

namespace {

// Hundredths of a typed number, as cue numbers and links are held: v x 10000 to the nearest
// integer (halves away from zero), then the whole part of a hundredth of it.
int64_t CueFieldsHundredths(double value)
{
    return int64_t(std::trunc(std::round(value * 10000) / 100));
}

// A lone "." typed into an empty field becomes "0." with the caret after the point.
void CueFieldsLeadingPoint(SuperTextField *field)
{
    if (field->Text() != QStringLiteral(".") || field->SelStart() != 1 || field->SelLength() != 0)
        return;
    field->SetTextQuietly(QStringLiteral("0."));
    field->SetSelStart(2);
    field->SetSelLength(0);
    field->StoreTextChanges();
}

} // namespace

void CuePropertiesPanel::NameField_TextChange()
{
    if (!mCue)
        return;
    mCue->name = NameField->Text();
    RaiseDataChanged(true);
}

void CuePropertiesPanel::NumberField_TextChange()
{
    if (!mCue)
        return;
    const QString text = NumberField->Text();
    // A preset's emptied field is a number still being typed: the preset keeps its number, and the
    // field is not filled with a 0 that the next digit would follow ("04").
    if (!mCueIdiom && text.isEmpty())
        return;
    const double value = platform::LeadingNumber(text);
    int64_t number = 0;
    QString canonical;
    if (mCueIdiom) {
        number = CueFieldsHundredths(value);
        if (!text.isEmpty())
            canonical = platform::NumberText(double(number) / 100);
    } else {
        number = int64_t(std::trunc(value));
        if (!text.isEmpty())
            canonical = platform::NumberText(number);
    }
    if (NumberField->ShouldCommitText(canonical))
        mCue->newResID = number == mCue->resID ? -1 : number;
    RaiseDataChanged(true);
}

void CuePropertiesPanel::FollowField_TextChange()
{
    if (!mCue)
        return;
    CueFieldsLeadingPoint(FollowField);
    const QString text = FollowField->Text();
    const auto value = float(platform::LeadingNumber(text));
    // "0" alone is no follow time yet: the user is on the way to 0.5.
    const QString canonical =
        text.isEmpty() || text == QStringLiteral("0") ? QString() : platform::NumberText(value);
    if (FollowField->ShouldCommitText(canonical))
        mCue->followTime = value;
    RaiseDataChanged(true);
}

void CuePropertiesPanel::LinkField_TextChange()
{
    if (!mCue)
        return;
    CueFieldsLeadingPoint(LinkField);
    const QString text = LinkField->Text();
    int64_t link = -1;
    QString canonical;
    if (!text.isEmpty()) {
        link = CueFieldsHundredths(platform::LeadingNumber(text));
        canonical = platform::NumberText(double(link) / 100);
    }
    if (LinkField->ShouldCommitText(canonical))
        mCue->linkCue = link;
    RaiseDataChanged(true);
}

void CuePropertiesPanel::FadeField_TextChange()
{
    if (!mCue)
        return;
    CueFieldsLeadingPoint(FadeField);
    const QString text = FadeField->Text();
    const ResourceExtensions::FadeTimes fades = StringConversions::FadeTimesFromString(text);
    const QString canonical =
        text.isEmpty() || text == QStringLiteral("0") ? QString() : StringConversions::FadeTimeString(fades);
    // Byte for byte: "3/3" must stay red although it reads as "3".
    if (text == canonical) {
        mCue->fadeTimes(fades);
        mEditedFadeTimes = QStringLiteral("*");
    } else {
        mEditedFadeTimes = text;
    }
    RaiseDataChanged(true);
}

bool CuePropertiesPanel::FadeField_KeyDown(const QString &key)
{
    static const QString passing = QStringLiteral("0123456789-/.") + QChar(8) + QChar(9) + QChar(27) + QChar(28)
                                   + QChar(29) + QChar(30) + QChar(31);
    if (key.size() == 1 && passing.contains(key))
        return false;
    platform::Ui::Current().Beep();
    return true;
}

void CuePropertiesPanel::ModePopupMenu_UserChanged()
{
    if (!mCue)
        return;
    mCue->streamMode = ModePopupMenu->itemIndex();
    RaiseDataChanged(true);
}

void CuePropertiesPanel::FadeMoreButton_Action()
{
    if (!mCue)
        return;
    // The window deletes itself when it closes; the panel keeps no hold on it.
    auto *window = new QVFadeWindow(FadeField, mCue->fadeTimes());
    connect(window, &QVFadeWindow::ChangeFadeTimes, this, &CuePropertiesPanel::ChangeFadeTimesHandler);
    window->show();
}

void CuePropertiesPanel::ChangeFadeTimesHandler(const ResourceExtensions::FadeTimes &fades)
{
    if (!mCue)
        return;
    mCue->fadeTimes(fades);
    RaiseDataChanged(true);
}
