#pragma once
#include <QCheckBox>
#include <QWidget>

class SuperPushButton;
namespace platform {
class TextArea;
}

// The on-screen end of the debug log: time-stamped lines that can be marked, cleared and saved. Only a
// build with the debug log window switched on ever makes it; the window remembers its place.
class DebugWindow : public QWidget {
    Q_OBJECT
public:
    // The one window, made hidden at its stored bounds when there is none; never shown by this.
    static DebugWindow *Instance();
    static bool Exists();
    // Whether this build sends the debug log to the window.
    static bool SwitchedOn();
    // Sends the debug log to the window from now on, when the build has it switched on.
    static void InstallIfSwitchedOn();
    // What the debug log does with a line when the window is switched on: shows the window and
    // appends the line with its time.
    static void Log(const QString &message);

    // How much earlier text each appended line keeps, in characters.
    static constexpr int kKeptCharacters = 32768;

    platform::TextArea *DebugField() const { return mDebugField; }
    QCheckBox *EnabledCheckbox() const { return mEnabledCheckbox; }
    SuperPushButton *ClearButton() const { return mClearButton; }
    SuperPushButton *MarkButton() const { return mMarkButton; }
    SuperPushButton *SaveButton() const { return mSaveButton; }

    void ClearButton_Action();
    void MarkButton_Action();
    void SaveButton_Action();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DebugWindow();
    void Event_Open();
    void Append(const QString &message);

    platform::TextArea *mDebugField;
    QCheckBox *mEnabledCheckbox;
    SuperPushButton *mSaveButton;
    SuperPushButton *mClearButton;
    SuperPushButton *mMarkButton;
};
