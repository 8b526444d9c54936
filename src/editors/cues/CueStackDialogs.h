#pragma once
#include <QDialog>

class QLabel;
class SuperPushButton;
namespace platform {
class TextField;
}

// The sheet that confirms deleting a cue stack or a zone. Delete hands the name to DeleteCueStack
// (before the sheet closes); Cancel and Escape close without a word.
class DeleteCueStackWindow : public QDialog {
    Q_OBJECT
public:
    // cueIdiom: the cue stack wording; otherwise the zone wording.
    DeleteCueStackWindow(bool cueIdiom, const QString &name, QWidget *parent = nullptr);

    QLabel *Caption() const { return mCaption; }
    SuperPushButton *DeleteButton() const { return mDeleteButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    QString StackName() const { return mStackName; }

signals:
    void DeleteCueStack(const QString &name);

private:
    void DeleteButton_Action();
    void CancelButton_Action();

    QString mStackName;
    QLabel *mCaption = nullptr;
    SuperPushButton *mDeleteButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
};

// The sheet that asks for a new name of a cue stack or a zone: letters and digits only, at most 15.
// Rename is enabled only for a name that differs from the old one in more than letter case.
class RenameCueStackWindow : public QDialog {
    Q_OBJECT
public:
    RenameCueStackWindow(bool cueIdiom, const QString &name, QWidget *parent = nullptr);

    QLabel *Caption() const { return mCaption; }
    platform::TextField *NameField() const { return mNameField; }
    SuperPushButton *RenameButton() const { return mRenameButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    QString OriginalName() const { return mOriginalName; }

signals:
    void RenameCueStack(const QString &oldName, const QString &newName);

private:
    void NameField_TextChange();
    void RenameButton_Action();
    void CancelButton_Action();

    QString mOriginalName;
    QLabel *mCaption = nullptr;
    platform::TextField *mNameField = nullptr;
    SuperPushButton *mRenameButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
};
