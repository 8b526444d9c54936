#pragma once
#include <cstdint>
#include <functional>

#include "platform/TextArea.h"

// The program's multi-line text area: line feeds as its line ends, only the user's edits reported,
// and Edit menu commands its owner can take over.
class SuperTextArea : public platform::TextArea {
    Q_OBJECT
public:
    explicit SuperTextArea(QWidget *parent = nullptr);

    bool allowAutomaticTextSubstitution() const { return mAllowAutomaticTextSubstitution; }
    // Qt's text area makes no automatic substitutions, so there is nothing to switch: only stored.
    void allowAutomaticTextSubstitution(bool value) { mAllowAutomaticTextSubstitution = value; }
    // Sets the text without raising TextChange or SelChange; the same text (letter case too) is left as it is.
    void SetTextQuietly(const QString &value);
    QString EOL() const { return QStringLiteral("\n"); }

    // Edit menu commands, registered by the window for "EditClear", "EditCopy", "EditCut" and
    // "EditPaste"; each answers its event's result, or false when the owner does not handle it.
    virtual bool EditClear_Action();
    virtual bool EditCopy_Action();
    virtual bool EditCut_Action();
    virtual bool EditPaste_Action();

    // The owner's Edit command handlers: true when handled.
    std::function<bool()> EditClear;
    std::function<bool()> EditCopy;
    std::function<bool()> EditCut;
    std::function<bool()> EditPaste;

protected:
    void Event_Open() override;
    void Event_SelChange() override;
    void Event_TextChange() override;

private:
    bool mAllowAutomaticTextSubstitution = true;
    int64_t mDisableTextChange = 0;
    int64_t mDisableSelChange = 0;
    int64_t mLastSelStart = 0;
    int64_t mLastSelLength = 0;
};
