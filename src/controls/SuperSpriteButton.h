#pragma once
#include <QImage>
#include <functional>
#include <optional>

#include "controls/DictionaryInterface.h"
#include "platform/Canvas.h"
#include "platform/MenuItem.h"

// A small picture button drawn from a sprite of three frames stacked from the top, each the size of
// the button: normal, pressed, disabled. A click raises Action; when the owner supplies a menu
// through BuildMenu, a press pops it up under the button instead and reports the choice in MenuAction.
class SuperSpriteButton : public platform::Canvas, public DictionaryInterface {
    Q_OBJECT
public:
    explicit SuperSpriteButton(QWidget *parent = nullptr);

    QImage sprite;

    // The owner's menu for a press: an item whose children are the entries, or none for a plain click.
    std::function<std::optional<platform::MenuItem>()> BuildMenu;

    // Repaints the whole button; it never erases, whatever erase says.
    void Invalidate(bool erase = false);

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

signals:
    void Action();
    void MenuAction(const platform::MenuItem &item);

protected:
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseExit();
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Paint(platform::Graphics &g);

    bool MouseDown(int x, int y) override { return Event_MouseDown(x, y); }
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override { Event_MouseUp(x, y); }
    void MouseExit() override { Event_MouseExit(); }
    void Paint(platform::Graphics &g) override { Event_Paint(g); }

private:
    bool mHighlighted = false;
    Dictionary mDictionary;
};
