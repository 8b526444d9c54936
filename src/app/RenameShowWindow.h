#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class Brevant;
class QLabel;
class SuperPushButton;
namespace platform {
class TextField;
}

// Asks for the new name of a show and hands the device, the current name and the new name back
// through RenameShow; it renames nothing itself. A sheet; a new one for every rename.
class RenameShowWindow : public QDialog {
    Q_OBJECT
public:
    // Hidden until shown; the field holds originalName and "Rename" waits for a different name.
    RenameShowWindow(std::shared_ptr<Brevant> brevant, const QString &originalName, QWidget *parent = nullptr);

    // Shows the dialog as a sheet of parent, blocking input to that window only; returns at once.
    void ShowWithin(QWidget *parent);

    SuperPushButton *CancelButton() const { return mCancelButton; }
    platform::TextField *NameField() const { return mNameField; }
    QLabel *Caption() const { return mCaption; }
    SuperPushButton *OKButton() const { return mOKButton; }

    // Asked with the new name before it is handed on: true when it was refused and told.
    std::function<bool(const QString &newName)> refusal;

signals:
    // The new name exactly as typed.
    void RenameShow(RenameShowWindow *sender, const std::shared_ptr<Brevant> &brevant, const QString &originalName,
                    const QString &newName);

protected:
    virtual void Event_Activate();
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CancelButton_Action();
    void NameField_TextChange();
    bool NameField_KeyDown(const QString &key);
    void OKButton_Action();

    SuperPushButton *mCancelButton;
    platform::TextField *mNameField;
    QLabel *mCaption;
    SuperPushButton *mOKButton;
    std::shared_ptr<Brevant> mBrevant;
    QString mOriginalName;
};
