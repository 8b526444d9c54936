#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "controls/ColorPropertyWindow.h"
#include "platform/Canvas.h"

// A pill showing the indicator colours of a list of named states, a swatch and a name each, with
// their flash patterns previewed on a 125 ms tick. A click opens the colour property window under the
// button on the state clicked; the window edits propertyColors in place and the button then raises
// UserChanged.
class ColorPropertyButton : public platform::Canvas {
    Q_OBJECT
public:
    explicit ColorPropertyButton(QWidget *parent = nullptr);
    ~ColorPropertyButton() override;

    // In display order.
    QStringList propertyNames;
    // For each display position, the index of its value in propertyColors; its own inverse.
    QList<int> propertyIndices;
    // The states' indicator colour values, by property index; the open window writes into this list.
    QList<QColor> propertyColors;
    QColor offColor = QColor(0, 0, 0);
    bool allowsDefault = false;
    bool disableFlash = false;
    // Read at Open.
    bool useInternalTimer = true;

    // One step of the flash preview; the own timer calls it, or an owner that drives the preview.
    virtual void IndicatorUpdateAction();
    // Opens the window with that display position selected, or brings the open one to the front.
    void OpenColorEditor(int index);
    virtual void TimerAction();

    ColorPropertyWindow *ColorWindow() const { return mColorWindow; }
    QTimer *Timer() const { return mTimer; }
    int FlashStep() const { return mFlashStep; }
    bool Blink(int property) const { return property >= 0 && property < mBlink.size() && mBlink[property]; }
    bool Highlighted() const { return mHighlighted; }
    int PreferredWidth() const { return mPreferredWidth; }
    QList<int> XOrigins() const { return mXOrigin; }

signals:
    void UserChanged();

protected:
    void Open() override;
    void Close() override;
    bool MouseDown(int x, int y) override;
    void MouseExit() override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;

    virtual void ChangeColorsHandler(QObject *sender, const QList<QColor> &colors);
    virtual void ColorEditorClosingHandler(ColorPropertyWindow *window);

private:
    void CloseColorEditor();
    QColor ValueAt(int position) const;

    QList<bool> mBlink;
    int mFlashStep = 0;
    bool mHighlighted = false;
    int mPreferredWidth = 0;
    QList<int> mXOrigin;
    QTimer *mTimer = nullptr;
    QPointer<ColorPropertyWindow> mColorWindow;
};
