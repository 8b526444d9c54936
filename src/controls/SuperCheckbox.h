#pragma once
#include <cstdint>

#include "controls/DictionaryInterface.h"
#include "platform/CheckBox.h"

// The program's check box: UserChanged only when the user toggled it, never for `selected` set by code.
class SuperCheckbox : public platform::CheckBox, public DictionaryInterface {
    Q_OBJECT
public:
    explicit SuperCheckbox(const QString &text = {}, QWidget *parent = nullptr);

    bool selected() const { return Value(); }
    void selected(bool value);

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

signals:
    void UserChanged();

protected:
    void Event_Action() override;
    bool Event_MouseDown(int x, int y) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Dictionary mDictionary;
    int64_t mDisableActionEvents = 0;
    bool mPreviousValue = false;
};
