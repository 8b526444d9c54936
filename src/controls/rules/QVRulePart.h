#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/ContextualMenu.h"

class QVRulePhrase;
class QVRuleView;

namespace platform {
class Graphics;
}

// One element of a rule view: a caption, a menu or text field for one phrase parameter, a script
// button, a row button or a spacer. Parts never change a phrase themselves: every edit goes through
// the view's ChangeData, which stores it, lays out again when asked and tells the view's owner.
class QVRulePart : public std::enable_shared_from_this<QVRulePart> {
public:
    // A factory was asked to bind a parameter the phrase does not have.
    class MissingParameter : public std::out_of_range {
    public:
        MissingParameter() : std::out_of_range("rule phrase parameter missing") {}
    };

    enum PartType : int64_t { StaticText = 0, Menu = 1, TextField = 2, RowButton = 3, Spacer = 4, ScriptButton = 5 };
    enum ButtonType : int64_t { Delete = 0, And = 1, Or = 2, Then = 3, MoreMenu = 4 };

    // Style bits of menus.
    static constexpr int64_t kTextValued = 1;
    static constexpr int64_t kValueNotInMenu = 2;
    // Style bits of captions.
    static constexpr int64_t kBold = 1;
    static constexpr int64_t kItalic = 2;
    static constexpr int64_t kUnderline = 4;
    static constexpr int64_t kDarkRed = 8;

    static constexpr int kHeight = 20;

    explicit QVRulePart(QVRuleView *view);

    static std::shared_ptr<QVRulePart> MakeStaticText(QVRuleView *view, const QString &text, int64_t variation,
                                                      bool newLine);
    static std::shared_ptr<QVRulePart> MakeMenu(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex,
                                                std::shared_ptr<platform::ContextualMenu> menu, int64_t variation);
    static std::shared_ptr<QVRulePart> MakeMenu(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex,
                                                const QString &menuText, int64_t variation);
    static std::shared_ptr<QVRulePart> MakeTextField(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex);
    static std::shared_ptr<QVRulePart> MakeScriptButton(QVRuleView *view, QVRulePhrase *phrase, int64_t phraseIndex);
    static std::shared_ptr<QVRulePart> MakeRowButton(QVRuleView *view, int64_t index, ButtonType buttonType,
                                                     const QString &value);
    static std::shared_ptr<QVRulePart> MakeSpacer(QVRuleView *view, int64_t width);

    // Stores the position, measures the part and paints it.
    void Draw(platform::Graphics &g, int64_t x, int64_t y);
    bool MouseDown(int64_t px, int64_t py);
    void MouseDrag(int64_t px, int64_t py);
    void MouseUp(int64_t px, int64_t py);
    bool TestHover(int64_t px, int64_t py);
    void KeyDown(const QString &key);

    platform::ContextualMenu BuildMenu(const QString &value) const;
    QString StringForMenuItemID(int64_t id) const;
    bool IsMenuItemEnabled(int64_t id) const;

    // Raised when a script button is released after an Option-press; the result is not used.
    std::function<bool(const QString &script)> TestScript;

    bool enabled = true;
    int64_t height = 0;
    bool highlighted = false;
    bool hoverButtonsVisible = false;
    int64_t index = 0;
    std::shared_ptr<platform::ContextualMenu> menu;
    bool newLine = false;
    QVRulePhrase *phrase = nullptr;
    int64_t phraseIndex = 0;
    bool selectAllText = false;
    QString text;
    PartType type = StaticText;
    QString value;
    int64_t variation = 0;
    bool visible = true;
    int64_t width = 0;
    int64_t x = 0;
    int64_t y = 0;

    // The picture of a row button: three 16-pixel frames (hover, pressed, plain) stacked vertically.
    static const QImage &RowButtonPicture(ButtonType buttonType);

private:
    struct MenuLine {
        int64_t id;
        QString label;
    };
    QList<MenuLine> DefinitionLines() const;
    bool Contains(int64_t px, int64_t py) const;
    QString PhraseValue() const;

    void DrawCaption(platform::Graphics &g);
    void DrawMenu(platform::Graphics &g);
    void DrawTextField(platform::Graphics &g);
    void DrawRowButton(platform::Graphics &g);
    void DrawScriptButton(platform::Graphics &g);
    void DrawCapsule(platform::Graphics &g, const QString &label, double hue, bool placeholder);
    double Baseline(const platform::Graphics &g) const;

    bool mAltKeyWasPressed = false;
    bool mHover = false;
    QVRuleView *mParentView = nullptr;
};
