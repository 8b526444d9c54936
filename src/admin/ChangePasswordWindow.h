#pragma once
#include <QDialog>
#include <QTimer>
#include <memory>

#include "device/RequestOutcome.h"
#include "platform/Application.h"

class Brevant;
class QLabel;
class SuperPushButton;
class SuperTextField;

// Sets, changes or clears the administrator password of a device: the current password (when the
// device has one), the new one and its confirmation, which must match exactly. One request at a
// time; the device's one-byte verdict is shown, a failure to ask says why, and after a change the
// device's file requests carry the new credential. Closes itself a second after a change. The title
// line wraps, and the window grows to show it whole.
class ChangePasswordWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mark { None, Good, Bad };
    static constexpr int kAutoCloseMs = 1000;

    explicit ChangePasswordWindow(std::shared_ptr<Brevant> device, QWidget *parent = nullptr);
    ~ChangePasswordWindow() override;

    // "admin:" and the password, UTF-8, in Base64 on one line: the file requests' credential.
    static QString Credential(const QString &password);

    Brevant *brevant() const { return mBrevant.get(); }
    QLabel *TitleLabel() const { return mTitleLabel; }
    SuperTextField *CurrentField() const { return mCurrentField; }
    QLabel *NoneLabel() const { return mNoneLabel; }
    QLabel *CurrentIcon() const { return mCurrentIcon; }
    SuperTextField *NewField() const { return mNewField; }
    SuperTextField *ConfirmField() const { return mConfirmField; }
    QLabel *ConfirmIcon() const { return mConfirmIcon; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    Mark CurrentMark() const { return mCurrentMark; }
    Mark ConfirmMark() const { return mConfirmMark; }
    // A request is on its way; OK waits for its answer.
    bool Waiting() const { return mWaiting; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ValidateFields();
    void DoSetPassword();
    // The device's verdict on the password sent, or why none came.
    void PasswordAnswered(const RequestOutcome &outcome);
    void SetMark(QLabel *icon, Mark mark);
    void SetTitle(const QString &text, const QColor &color);
    void SetWaiting(bool waiting);
    // Gives the title the height its text takes at the window's width, and moves the controls below
    // it down by what it takes beyond its designed line.
    void LayOutTitle();

    std::shared_ptr<Brevant> mBrevant;
    QLabel *mTitleLabel = nullptr;
    QLabel *mCurrentLabel = nullptr;
    SuperTextField *mCurrentField = nullptr;
    QLabel *mNoneLabel = nullptr;
    QLabel *mCurrentIcon = nullptr;
    QLabel *mNewLabel = nullptr;
    SuperTextField *mNewField = nullptr;
    QLabel *mConfirmLabel = nullptr;
    SuperTextField *mConfirmField = nullptr;
    QLabel *mConfirmIcon = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    SuperPushButton *mOKButton = nullptr;
    // Where each control below the title stands with the title on one line.
    QList<QPair<QWidget *, QRect>> mBelowTitle;
    Mark mCurrentMark = Mark::None;
    Mark mConfirmMark = Mark::None;
    bool mWaiting = false;
    bool mChanged = false;
    // The new password of the request under way: what the device holds once it says yes.
    QString mSentPassword;
    QTimer mTimer{this};
    // Discovery and status polls wait while the password changes.
    platform::Application::PollingPause mPollingPause;
};
