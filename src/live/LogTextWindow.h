#pragma once
#include <QDialog>

class QLabel;
class SuperPushButton;
namespace platform {
class TextField;
}

// The sheet in which one line for the device's log is typed. Add hands the text to AddLog and
// closes; a text the command line cannot carry between quotes (a quote, a backslash or a control
// character) is refused with a message that names the character, and the sheet stays with the text.
// Cancel closes without a word.
class LogTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit LogTextWindow(QWidget *parent = nullptr);

    QLabel *Caption = nullptr;
    platform::TextField *StringField = nullptr;
    SuperPushButton *AddButton = nullptr;
    SuperPushButton *CancelButton = nullptr;

    // Whether text can stand between the quotes of a log command.
    static bool IsLoggable(const QString &text);

signals:
    void AddLog(const QString &text);

private:
    void StringField_TextChange();
    void AddButton_Action();
};
