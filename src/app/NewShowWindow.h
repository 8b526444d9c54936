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

// Asks for the name of a show to be made on a device and hands the device and the name back through
// CreateNewShow; it sends nothing itself. Create is enabled only for a name a show can have. A sheet;
// one at a time, made afresh after each close.
class NewShowWindow : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one with an empty name (not shown).
    static NewShowWindow *Instance();
    static bool Exists();

    // The device the show is for; handed back unchanged with the name.
    std::shared_ptr<Brevant> brevant;
    // Asked with the name before it is handed on: true when it was refused and told.
    std::function<bool(const QString &name)> refusal;

    // Shows the dialog as a sheet of parent, blocking input to that window only; returns at once.
    void ShowWithin(QWidget *parent);

    SuperPushButton *CancelButton() const { return mCancelButton; }
    platform::TextField *NameField() const { return mNameField; }
    QLabel *NameLabel() const { return mNameLabel; }
    QLabel *TitleLabel() const { return mTitleLabel; }
    SuperPushButton *OKButton() const { return mOKButton; }

signals:
    // The name exactly as typed.
    void CreateNewShow(NewShowWindow *sender, const std::shared_ptr<Brevant> &brevant, const QString &name);

protected:
    virtual void Event_Activate();
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    NewShowWindow();
    void CancelButton_Action();
    bool NameField_KeyDown(const QString &key);
    void OKButton_Action();

    SuperPushButton *mCancelButton;
    platform::TextField *mNameField;
    QLabel *mNameLabel;
    QLabel *mTitleLabel;
    SuperPushButton *mOKButton;
};
