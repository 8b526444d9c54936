#pragma once
#include <cstdint>

#include "platform/TextField.h"

// A text field for a timecode HH:MM:SS:FF typed in overwrite mode: digits replace the digit at the
// caret, a colon jumps to the next field, digits at the end shift in from the right. The value
// packs hours, minutes, seconds and frames into one byte each, most significant first.
class TimecodeTextField : public platform::TextField {
    Q_OBJECT
public:
    explicit TimecodeTextField(QWidget *parent = nullptr);

    uint32_t timecode() const { return mTimecode; }
    void timecode(uint32_t value);

    // The Edit menu's Paste while the field has the focus; the window registers it for "EditPaste".
    virtual bool EditPaste_Action();

signals:
    void UserChanged();

protected:
    bool Event_KeyDown(const QString &key) override;
    void Event_Open() override;

private:
    QString AddColons(const QString &digits) const;
    void InsertKey(const QString &key);
    QString RemoveColons(const QString &text) const;
    QString ReplaceChar(const QString &text, const QString &replacement, int position) const;
    QString ReplaceString(const QString &text, const QString &replacement, int start, int count) const;
    uint32_t StringToTimecode(const QString &text) const;

    // Sets the text; the caret and selection stay where they were when the length does not change.
    void ShowText(const QString &text, int caret = -1);
    QString ZeroSelection(const QString &text, int start, int length) const;

    uint32_t mTimecode = 0;
};
