#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class SuperPushButton;
class SuperTextField;

// The sheet in which a list editor asks under which number to copy an object. The caller sets the
// four properties, connects Duplicate and shows it; the answer comes only through Duplicate, raised
// after the sheet has closed.
class DuplicateWindow : public QDialog {
    Q_OBJECT
public:
    // The dialog the next request fills in: a fresh one once the last has been shown, so that two
    // editor windows never share one sheet.
    static DuplicateWindow *Instance();

    explicit DuplicateWindow(QWidget *parent = nullptr);
    ~DuplicateWindow() override;

    int64_t dstID = 0;
    // Object number = number as typed times this; 1, or 100 for cues.
    double idMultiplier = 0.0;
    QString objectName;
    int64_t srcID = 0;

    // The object number for a number as typed: its leading number times idMultiplier, taken exactly
    // as decimals and cut toward zero.
    int64_t GetID(const QString &text) const;
    // The number as shown for an object number, in its shortest form.
    QString GetString(int64_t objectNumber) const;

    // Shows the dialog as a window-modal sheet on window.
    void ShowSheet(QWidget *window);

    QLabel *Caption = nullptr;
    SuperTextField *NumberField = nullptr;
    SuperPushButton *DuplicateButton = nullptr;
    SuperPushButton *CancelButton = nullptr;

signals:
    void Duplicate(qint64 sourceID, qint64 newID);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Activate();
    void NumberField_TextChange();
    void DuplicateButton_Action();

    bool mFilled = false;
};
