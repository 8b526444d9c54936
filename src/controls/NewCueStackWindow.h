#pragma once
#include <QDialog>

class QLabel;
class SuperPushButton;
namespace platform {
class TextField;
}

// The sheet asking for the name of a new cue stack (or zone): letters and digits only, at most 15.
// Create hands the name to CreateNewCueStack and closes; Cancel and Escape close without a word.
class NewCueStackWindow : public QDialog {
    Q_OBJECT
public:
    // cueStack: the cue stack wording; otherwise the zone wording.
    explicit NewCueStackWindow(bool cueStack, QWidget *parent = nullptr);

    QLabel *Caption() const { return mCaption; }
    platform::TextField *NameField() const { return mNameField; }
    // The field a cue stack's (cueStack) or zone's name is typed into, as every sheet that names one
    // places it: letters and digits only, at most 15; anything else is left out and told.
    static platform::TextField *MakeNameField(QWidget *parent, bool cueStack);
    SuperPushButton *CreateButton() const { return mCreateButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }

signals:
    void CreateNewCueStack(const QString &name);

private:
    void NameField_TextChange();
    void CreateButton_Action();
    void CancelButton_Action();

    QLabel *mCaption = nullptr;
    platform::TextField *mNameField = nullptr;
    SuperPushButton *mCreateButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
};
