#pragma once
#include <QColor>

#include "controls/DictionaryInterface.h"
#include "platform/Canvas.h"

// A framed colour swatch; a click (press and release inside) opens the colour picker, and a confirmed
// colour becomes value and raises ValueChanged. It keeps the dictionary its owner binds, unread.
class ColorButton : public platform::Canvas, public DictionaryInterface {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    // A plain field: shows at the next repaint.
    QColor value = QColor(0, 0, 0);

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

    bool Highlighted() const { return mHighlighted; }

signals:
    void ValueChanged();

protected:
    bool MouseDown(int x, int y) override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    Dictionary mDictionary;
    bool mHighlighted = false;
    bool mTracking = false;
};
