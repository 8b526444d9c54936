#pragma once
#include <QLabel>
#include <QScrollBar>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "controls/ColorButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/JsonDictionary.h"
#include "editors/stations/layout/inspector/Thumbnail.h"
#include "platform/Canvas.h"
#include "platform/ControlSet.h"

// The property sheet of the layout editor: one row of controls per property of the objects selected
// in the page editor, rebuilt for every selection, scrolled by moving the rows themselves. Every edit
// of a row goes out through ValueChanged (or LinkToButton for a button's link) at once.
namespace LayoutInspector {

// The kinds of row control; each set's member 0 is the template the rows are made from.
class TextFieldTemplate : public SuperTextField {
    Q_OBJECT
public:
    using SuperTextField::SuperTextField;
};
class LabelTemplate : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};
class SeparatorTemplate : public SuperSeparator {
    Q_OBJECT
public:
    using SuperSeparator::SuperSeparator;
};
class PopupMenuTemplate : public SuperPopupMenu {
    Q_OBJECT
public:
    using SuperPopupMenu::SuperPopupMenu;
};
class ColorButtonTemplate : public ColorButton {
    Q_OBJECT
public:
    using ColorButton::ColorButton;
};
// Presses go to the sheet, which decides between clearing and choosing a picture.
class ThumbnailTemplate : public Thumbnail {
    Q_OBJECT
public:
    using Thumbnail::Thumbnail;
    std::function<bool(ThumbnailTemplate *row, int x, int y)> Pressed;

protected:
    bool MouseDown(int x, int y) override { return Pressed ? Pressed(this, x, y) : false; }
};
class CheckboxTemplate : public SuperCheckbox {
    Q_OBJECT
public:
    using SuperCheckbox::SuperCheckbox;
};
class LinkButtonTemplate : public SuperSpriteButton {
    Q_OBJECT
public:
    using SuperSpriteButton::SuperSpriteButton;
};
class WarningIconTemplate : public platform::Canvas {
    Q_OBJECT
public:
    using platform::Canvas::Canvas;
};
class FontStyleButtonTemplate : public SuperSpriteButton {
    Q_OBJECT
public:
    using SuperSpriteButton::SuperSpriteButton;
};

class LayoutInspector : public QWidget {
    Q_OBJECT
public:
    // One property of the selection: a JsonDictionaryRef with "type", "key", "name", "value" and, for
    // menus, "menu_values". The rows share it; the sheet writes "ALLOW_CR" and "useItem" into it.
    using Item = core::JsonDictionaryRef;

    // The panel fonts, in menu order.
    static const QStringList &PanelFonts();
    static const QString kInstalledOnlyWarning;
    static const QString kUnknownFontWarning;

    explicit LayoutInspector(QWidget *parent = nullptr);
    ~LayoutInspector() override;

    // Replaces every row by the rows of items (each a JsonDictionaryRef in a QVariant), laid out at the
    // current scroll position. A "value" of a kind its row cannot show (it comes from the layout file)
    // is shown as missing or as the row's default and noted in wrongValues(); the item keeps it, and
    // nothing is sent for it unless the user edits the row. An item that cannot be shown at all (a key,
    // type or name that is no string, an element that is no object...) throws
    // platform::RuntimeException: the rows before it stay, no later one is built and the content
    // height is left as it was.
    void BuildInspector(const QVariantList &items);
    // The properties of the last build whose value was of the wrong kind: their names (their keys
    // when they have none), each once, in the order of the rows.
    const QStringList &wrongValues() const { return mWrongValues; }
    // Builds the row group that starts at items[index] at top; advances both past it.
    void AddInspectorItem(int64_t &index, const QVariantList &items, int64_t &top);
    void RemoveControls();
    void ScrollControls(int64_t delta);
    void UpdateScrollBars();
    void CheckFontStatus();

    int64_t contentHeight() const { return mContentHeight; }
    void contentHeight(int64_t value);
    int64_t currentScrollValue() const { return mCurrentScrollValue; }

    QScrollBar *ScrollBarV() const { return mScrollBarV; }
    platform::ControlSet<::LayoutInspector::TextFieldTemplate> TextFieldTemplate;
    platform::ControlSet<::LayoutInspector::LabelTemplate> LabelTemplate;
    platform::ControlSet<::LayoutInspector::SeparatorTemplate> SeparatorTemplate;
    platform::ControlSet<::LayoutInspector::PopupMenuTemplate> PopupMenuTemplate;
    platform::ControlSet<::LayoutInspector::ColorButtonTemplate> ColorButtonTemplate;
    platform::ControlSet<::LayoutInspector::ThumbnailTemplate> ThumbnailTemplate;
    platform::ControlSet<::LayoutInspector::CheckboxTemplate> CheckboxTemplate;
    platform::ControlSet<::LayoutInspector::LinkButtonTemplate> LinkButtonTemplate;
    platform::ControlSet<::LayoutInspector::WarningIconTemplate> WarningIconTemplate;
    platform::ControlSet<::LayoutInspector::FontStyleButtonTemplate> FontStyleButtonTemplate;

    // The font row of the current sheet, when it has one.
    SuperPopupMenu *fontMenu() const { return mFontMenu; }
    platform::Canvas *fontWarningIcon() const { return mFontWarningIcon; }
    int64_t fontUnknownIndex() const { return mFontUnknownIndex; }
    int64_t fontUnsafeIndex() const { return mFontUnsafeIndex; }

    // The handlers of the rows' events, open so that a row's edit can be driven directly.
    void ScrollBarV_ValueChanged();
    void TextFieldTemplate_TextChange(SuperTextField *field);
    bool TextFieldTemplate_KeyDown(SuperTextField *field, const QString &key);
    void PopupMenuTemplate_UserChanged(SuperPopupMenu *menu);
    void ColorButtonTemplate_ValueChanged(ColorButton *button);
    bool ThumbnailTemplate_MouseDown(Thumbnail *row, int64_t x, int64_t y);
    void CheckboxTemplate_UserChanged(SuperCheckbox *box);
    void LinkButtonTemplate_Action(SuperSpriteButton *button);
    void FontStyleButtonTemplate_Action(SuperSpriteButton *button);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);

    // The installed font families the font row lists after the panel fonts; tests may set their own.
    std::function<QStringList()> InstalledFonts;

signals:
    void LinkToButton(int64_t buttonID);
    // value holds a QString, a double or a bool, as the row's kind gives.
    void ValueChanged(const QString &key, const QString &type, const QVariant &value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void CreateControls();
    QLabel *AddNameLabel(const Item &item, int64_t left, int64_t top, int64_t width);
    ::LayoutInspector::TextFieldTemplate *AddField(const Item &item, int64_t left, int64_t top, int64_t width, bool numeric,
                                const QString &fallback);
    ColorButton *AddColorButton(const Item &item, int64_t left, int64_t top);
    void AddTwoColumnLine(const Item &left, const Item &right, int64_t top);
    void AddFontSizeLine(const QVariantList &items, int64_t index, int64_t top);
    void AddSingleRow(const Item &item, int64_t index, int64_t &top);
    void AddMenuRow(const Item &item, int64_t top);
    void AddFontRow(const Item &item, int64_t top);
    bool ValueChangedIsConnected() const;
    enum class ValueKind { Text, TextOrNumber, Boolean };
    // The item's "value" when its row can show it; none when it is missing, or of another kind,
    // which is noted in mWrongValues.
    std::optional<QVariant> RowValue(const Item &item, ValueKind kind);
    void NoteWrongValue(const Item &item);
    template <typename Control> Control *NewMember(platform::ControlSet<Control> &set);

    QScrollBar *mScrollBarV = nullptr;
    int64_t mContentHeight = 0;
    int64_t mCurrentScrollValue = 0;
    SuperPopupMenu *mFontMenu = nullptr;
    int64_t mFontUnknownIndex = 0;
    int64_t mFontUnsafeIndex = 0;
    platform::Canvas *mFontWarningIcon = nullptr;
    QStringList mWrongValues;
};

} // namespace LayoutInspector
