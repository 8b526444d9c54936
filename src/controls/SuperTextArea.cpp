#include "controls/SuperTextArea.h"

SuperTextArea::SuperTextArea(QWidget *parent) : platform::TextArea(parent) {}

void SuperTextArea::SetTextQuietly(const QString &value)
{
    ++mDisableTextChange;
    ++mDisableSelChange;
    // Letter case counts: a text another client changed only so is shown as it now is.
    if (Text() != value) {
        SetText(value);
        // The user's caret or selection comes back at the same offsets.
        SetSelStart(int(mLastSelStart));
        SetSelLength(int(mLastSelLength));
    }
    --mDisableSelChange;
    --mDisableTextChange;
}

bool SuperTextArea::EditClear_Action()
{
    return EditClear ? EditClear() : false;
}

bool SuperTextArea::EditCopy_Action()
{
    return EditCopy ? EditCopy() : false;
}

bool SuperTextArea::EditCut_Action()
{
    return EditCut ? EditCut() : false;
}

bool SuperTextArea::EditPaste_Action()
{
    return EditPaste ? EditPaste() : false;
}

void SuperTextArea::Event_Open()
{
    QString text = Text();
    if (text.contains(QChar(13)))
        SetText(text.replace(QChar(13), QChar(10)));
    emit Open();
}

void SuperTextArea::Event_SelChange()
{
    if (mDisableSelChange > 0)
        return;
    mLastSelStart = SelStart();
    mLastSelLength = SelLength();
    emit SelChange();
}

void SuperTextArea::Event_TextChange()
{
    if (mDisableTextChange > 0)
        return;
    mLastSelStart = SelStart();
    mLastSelLength = SelLength();
    emit TextChange();
}
