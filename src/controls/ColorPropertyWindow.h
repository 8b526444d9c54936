#pragma once
#include <QColor>
#include <QList>
#include <QStringList>

#include "platform/PopupWindow.h"

class ColorPropertyPalette;
class QLabel;
namespace platform {
class BevelButton;
class Graphics;
class ListBox;
} // namespace platform

// The "Indicator Colors" pop-up: the states' names in a list with a swatch each, the colour grid and a
// flash pattern button. It edits the caller's own lists in place: row r shows names[r] and edits
// colors[indices[r]], and the row map is its own inverse. Every change is stored at once and
// announced with ChangeColors; Esc, Enter and deactivation close it (not while the system colour
// picker is open), after Closing.
class ColorPropertyWindow : public platform::PopupWindow {
    Q_OBJECT
public:
    // Placed with its top-left corner dx, dy from the owner's bottom-left corner (dyBelow under the
    // owner's top instead of its height when 0 or more), kept on the screen. The lists must outlive
    // the window or be let go of with Detach first. spare is not used.
    ColorPropertyWindow(QWidget *owner, QStringList &names, QList<QColor> &colors, QList<int> &indices,
                        bool allowsDefault, bool disableFlash, int dx, int dy, int spare, int dyBelow);

    // The colour drawn in a swatch during an off step of its flash preview.
    QColor offColor = QColor(0, 0, 0);

    // The preview of property p turned off or on.
    void IndicatorUpdate(int p, bool off);
    // Selects the row.
    void SelectProperty(int row);
    // Stops using the caller's lists: their owner is going away.
    void Detach();

    platform::ListBox *Source() const { return mSource; }
    ColorPropertyPalette *Palette() const { return mPalette; }
    platform::BevelButton *FlashButton() const { return mFlashButton; }
    QLabel *FlashLabel() const { return mFlashLabel; }
    int SelectedIndex() const { return mSelectedIndex; }
    bool FlashDisabled() const { return mDisableFlash; }
    bool ShowingColorPicker() const { return mShowingColorPicker; }

    static QImage FlashPatternImage(int pattern);

signals:
    // After every colour or pattern change; colors is the caller's list, already changed.
    void ChangeColors(const QList<QColor> &colors);

protected:
    void Event_Deactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool Source_CellBackgroundPaint(platform::Graphics &g, int row);
    bool Source_CellTextPaint(platform::Graphics &g, int row);
    void Source_Change();
    void Palette_ChangeColor(const QColor &c);
    bool FlashButton_MouseDown(int x, int y);
    void HandleKeyDown(const QString &key, bool shift);
    void DisplayColor(const QColor &v);
    bool Attached() const { return mColors != nullptr; }
    bool ValidProperty(int p) const;
    bool ValidRow(int row) const;

    QStringList *mNames = nullptr;
    QList<QColor> *mColors = nullptr;
    QList<int> *mIndices = nullptr;
    QList<bool> mBlink;
    int mSelectedIndex = 0;
    bool mDisableFlash = false;
    bool mShowingColorPicker = false;

    platform::ListBox *mSource = nullptr;
    ColorPropertyPalette *mPalette = nullptr;
    QLabel *mFlashLabel = nullptr;
    platform::BevelButton *mFlashButton = nullptr;
};
