#pragma once
#include <QTimer>

// A timer that watches the Option (Alt) key itself, needing no focus, and tells its owner when the
// key goes down and comes up. Its owner sets the period and starts it.
class ModifierKeyDetector : public QTimer {
    Q_OBJECT
public:
    explicit ModifierKeyDetector(QObject *parent = nullptr);

    bool OptionPressed() const { return mOptionPressed; }

signals:
    void OptionDown();
    void OptionUp();

protected:
    virtual void Event_Action();

private:
    bool mOptionPressed = false;
};
