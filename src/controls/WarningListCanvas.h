#pragma once
#include <QStringList>
#include <QTimer>

#include "platform/Canvas.h"

// The warnings current in a window, shown one at a time beside the warning picture with a counter
// "(2 of 3)" when there are several; the next one follows every 3 seconds and at every press. Warning
// icons add and remove the texts.
class WarningListCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit WarningListCanvas(QWidget *parent = nullptr);

    // Adds a text the list does not hold yet.
    virtual void AddWarning(const QString &text);
    // Removes a text the list holds.
    virtual void RemoveWarning(const QString &text);

    QStringList Warnings() const { return mWarnings; }
    int64_t Index() const { return mIndex; }
    // The text shown now, counter included; empty when nothing shows.
    QString DisplayedText() const;
    QTimer *Timer() const { return mTimer; }
    // The timer's action: on to the next warning.
    void TimerAction();

protected:
    void Open() override;
    void Close() override;
    bool MouseDown(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    void AdvanceDisplayedWarning();
    void ResetTimer();

    QStringList mWarnings;
    int64_t mIndex = 0;
    QTimer *mTimer = nullptr;
};
