#pragma once
#include <QColor>
#include <QList>

#include "platform/Canvas.h"

// The colour grid of the indicator colour window: the 96 palette colours in 12 columns and 8 rows and,
// below, "Default" (the default marker) and "Other…" (the system colour picker). It keeps one value,
// flash pattern included, frames the cell that holds it and reports each change the user makes with
// ChangeColor. A grid choice keeps the value's flash pattern.
class ColorPropertyPalette : public platform::Canvas {
    Q_OBJECT
public:
    explicit ColorPropertyPalette(QWidget *parent = nullptr);

    // Whether the "Default" cell can be chosen.
    bool allowsDefault = false;

    QColor value() const { return mValue; }
    // Selects the cell that holds a different value; raises nothing.
    void SetValue(const QColor &value);

    // Selects the cell of c (or "Default", or "Other…" showing it) and raises ChangeColor when the
    // selection or the value changed.
    virtual void SelectCellByColor(const QColor &c);
    // The arrow codes 28 to 31 move the selection (wrapping), 8 and 127 choose "Default" where allowed.
    virtual void MoveSelection(int key);

    static QColor GetColor(int column, int row);

    // The selection: a grid cell (zone 0 with column and row), "Default" (1) or "Other…" (2).
    int SelectedColumn() const { return selX; }
    int SelectedRow() const { return selY; }
    int SelectedZone() const { return selZ; }
    bool CustomColor() const { return mCustomColor; }

signals:
    void ChangeColor(const QColor &color);
    // True just before the system colour picker opens, false just after it closed.
    void ShowingColorPicker(bool showing);

protected:
    void Open() override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    int Pitch() const;
    void BuildColorList();
    void ChooseCellByColor(const QColor &c);
    void SelectCell(int x, int y);
    void ColorPopup();
    // The colour of a cell carrying the flash pattern of the current value (none for the default).
    QColor CellValue(int column, int row) const;
    // Back to the selection that held before the press.
    void RestorePrevious();

    QList<QColor> mColors;
    QColor mValue = QColor(0, 0, 0);
    int selX = -1;
    int selY = -1;
    int selZ = 0;
    int prevX = 0;
    int prevY = 0;
    int prevZ = 0;
    bool mCustomColor = false;
};
