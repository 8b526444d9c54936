#pragma once
#include <QDialog>

class QLabel;
class SuperPushButton;

// The sheet over an editor window that is closing: while the window's stores run it says what they
// are, and once one has failed it asks whether to close without what was not stored. Either way the
// user may close at once (accepted) or keep the window open (rejected, also by Escape).
class ClosingSheet : public QDialog {
    Q_OBJECT
public:
    explicit ClosingSheet(QWidget *parent);

    // quitting: the close is part of quitting the program, and the buttons say so.
    void ShowWaiting(const QString &message, const QString &explanation, bool quitting);
    void ShowQuestion(const QString &message, const QString &explanation, bool quitting);
    bool asking() const { return mAsking; }

    QLabel *MessageLabel() const { return mMessage; }
    QLabel *ExplanationLabel() const { return mExplanation; }
    SuperPushButton *CloseButton() const { return mCloseButton; }
    SuperPushButton *KeepButton() const { return mKeepButton; }

private:
    void Show(const QString &message, const QString &explanation, bool quitting);

    QLabel *mMessage;
    QLabel *mExplanation;
    SuperPushButton *mCloseButton;
    SuperPushButton *mKeepButton;
    bool mAsking = false;
};
