#pragma once
#include <cstdint>

#include "controls/DictionaryInterface.h"
#include "platform/TextField.h"

// The program's single-line text field. It reports only the user's edits, can filter and pin number
// entry, reads and writes its text as a number, keeps a commit state for panels that take only
// finished entries, and carries a bound dictionary.
class SuperTextField : public platform::TextField, public DictionaryInterface {
    Q_OBJECT
public:
    explicit SuperTextField(QWidget *parent = nullptr);

    // Why an entry was refused.
    enum class Refusal {
        NotANumber, // a character the number mode does not take
        Pinned,     // outside the bounds while pinDuringEntry is on: the bound was put in
        OutOfRange, // outside the bounds while refuseOutsidePins is on
    };
    Q_ENUM(Refusal)

    bool allowNumbersOnly = false;
    bool allowDecimals = false;
    bool allowNegatives = false;
    bool allowHexadecimal = false;
    int64_t pinMin = 0;
    int64_t pinMax = 0;
    bool pinDuringEntry = false;
    // Number mode without pinDuringEntry: an entry outside the bounds is refused as a refused
    // character is (a beep, the last good text back), not taken.
    bool refuseOutsidePins = false;
    bool selectAllOnFocus = false;

    bool staticText() const { return mIsStaticText; }
    void staticText(bool value);
    int64_t numericValue() const;
    void numericValue(int64_t value);
    // Sets the text without raising TextChange or SelChange; the same text (letter case too) is left as it is.
    void SetTextQuietly(const QString &value);
    QString uncommittedText() const { return mUncommittedText; }
    void uncommittedText(const QString &value);

    virtual bool ShouldCommitText(const QString &text);
    virtual void SetTextWithUncommittedOverride(const QString &text);
    virtual void StoreTextChanges();
    virtual void ClearUncommittedText();
    // True when key was refused (and reported to RefusedKey): owners return it from their key handler.
    virtual bool CheckKey_IPv4(const QString &key);

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

signals:
    // The number mode refused the user's entry, and said so with a beep; the last good text is back.
    void EntryRefused(SuperTextField::Refusal why);

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Open() override;
    void Event_SelChange() override;
    void Event_TextChange() override;

private:
    void NumberTextChange();
    void Reject(Refusal why);
    // Every TextChange goes out here: none while a refusal puts the last good text back.
    void RaiseTextChange();
    int64_t ReadValue(const QString &text) const;

    Dictionary mDictionary;
    int64_t mDisableTextChange = 0;
    int64_t mDisableSelChange = 0;
    int64_t mPuttingBack = 0;
    QString mLastGoodText;
    int64_t mLastSelStart = 0;
    int64_t mLastSelLength = 0;
    int64_t mSelStart = 0;
    int64_t mSelLength = 0;
    QString mLastCommittedText;
    QString mUncommittedText;
    bool mHasUncommittedText = false;
    bool mIsStaticText = false;
    bool mHandleMouseDown = false;
};
