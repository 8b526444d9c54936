/*
 * Turns mouse positions, keys and picked colours into one selection (selX, selY, selZ) and one
 * value, mValue. Mouse and arrow keys go through SelectCell, which works in pixels; colours set
 * from code or by key go through ChooseCellByColor, which searches mColors. A press saves the
 * selection in the prev fields, and a drag that leaves the cells or a cancelled picker goes back
 * to it. SetValue is silent, so the owner can push a value in without getting ChangeColor back.
 */
#include "controls/ColorPropertyPalette.h"

#include <algorithm>
#include <cmath>

#include "controls/IndicatorColors.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

const QColor cellGrey(0xBB, 0xBB, 0xBB);

QString PaletteDefaultText()
{
    return QStringLiteral("Default");
}

QString OtherText()
{
    return QStringLiteral("Other\u2026");
}

bool SameValue(const QColor &a, const QColor &b)
{
    // QColor's own comparison also tells colour models apart, such as RGB from HSV, so the
    // converted values are compared.
    return platform::ColorValue(a) == platform::ColorValue(b);
}

} // namespace

ColorPropertyPalette::ColorPropertyPalette(QWidget *parent) : platform::Canvas(parent)
{
    // A value can be set before Open runs; with an empty list it would match no cell and be taken
    // for a custom colour.
    BuildColorList();
}

QColor ColorPropertyPalette::GetColor(int column, int row)
{
    return IndicatorColors::PaletteColor(column, row);
}

// Whole pixels per column, so a width of 135 gives 11. It is 0 below 12 pixels, which callers must
// test before dividing.
int ColorPropertyPalette::Pitch() const
{
    return width() / IndicatorColors::columns;
}

void ColorPropertyPalette::Open()
{
    BuildColorList();
}

void ColorPropertyPalette::BuildColorList()
{
    mColors.clear();
    // Row by row, because ChooseCellByColor turns a list index back into column and row.
    for (int row = 0; row < IndicatorColors::rows; ++row)
        for (int column = 0; column < IndicatorColors::columns; ++column)
            mColors.append(GetColor(column, row));
}

QColor ColorPropertyPalette::CellValue(int column, int row) const
{
    const int pattern = IndicatorColors::Pattern(mValue);
    // The default marker's pattern is no flash pattern, so a choice made from "Default" starts
    // with pattern 0.
    return IndicatorColors::WithPattern(GetColor(column, row), pattern < IndicatorColors::defaultPattern ? pattern : 0);
}

void ColorPropertyPalette::SetValue(const QColor &value)
{
    if (!SameValue(value, mValue))
        ChooseCellByColor(value);
}

void ColorPropertyPalette::ChooseCellByColor(const QColor &c)
{
    if (IndicatorColors::IsDefault(c)) {
        selX = selY = -1;
        selZ = 1;
        mValue = IndicatorColors::DefaultMarker();
        mCustomColor = false;
    } else {
        // The pattern is taken off for the search, so a flashing colour still finds its cell;
        // mValue keeps the colour as given.
        const QColor rgb = IndicatorColors::WithoutPattern(c);
        const auto found = std::find_if(mColors.begin(), mColors.end(), [&](const QColor &cell) { return SameValue(cell, rgb); });
        if (found != mColors.end()) {
            const int index = int(found - mColors.begin());
            // With 12 columns, index 30 is column 6, row 2.
            selX = index % IndicatorColors::columns;
            selY = index / IndicatorColors::columns;
            selZ = 0;
            mCustomColor = false;
        } else {
            selX = selY = -1;
            selZ = 2;
            mCustomColor = true;
        }
        mValue = c;
    }
    update();
}

void ColorPropertyPalette::SelectCellByColor(const QColor &c)
{
    // The old state is kept for comparison because ChooseCellByColor reports nothing itself.
    const int x = selX, y = selY, z = selZ;
    const QColor before = mValue;
    ChooseCellByColor(c);
    if (x != selX || y != selY || z != selZ || !SameValue(before, mValue))
        emit ChangeColor(mValue);
}

void ColorPropertyPalette::RestorePrevious()
{
    selX = prevX;
    selY = prevY;
    selZ = prevZ;
    mCustomColor = prevZ == 2;
    if (prevZ == 0 && prevX >= 0 && prevY >= 0)
        mValue = CellValue(prevX, prevY);
}

void ColorPropertyPalette::SelectCell(int x, int y)
{
    const int s = Pitch();
    if (s < 1)
        return; // too narrow for a grid: no cell anywhere
    const int x0 = selX, y0 = selY, z0 = selZ;
    const QColor before = mValue;
    // The cells start 2 pixels in. With a pitch of 11, x 25 gives 23 / 11, column 2; x 0 or 1
    // truncates to 0 and still counts as the first column.
    const int column = int(std::trunc((x - 2) / double(s)));
    const int row = int(std::trunc((y - 2) / double(s)));
    const bool inColumns = column >= 0 && column < IndicatorColors::columns;
    if (inColumns && row >= 0 && row < IndicatorColors::rows) {
        selX = column;
        selY = row;
        selZ = 0;
        mValue = CellValue(column, row);
        mCustomColor = false;
    } else if (inColumns && (row == 8 || row == 9)) {
        // The strip below the grid is taller than one row, so two row numbers belong to it. Its
        // left half is "Default", its right half "Other…", whose colour comes later from the
        // picker.
        selX = selY = -1;
        selZ = x < width() / 2.0 ? 1 : 2;
        if (selZ == 1) {
            if (allowsDefault) {
                mValue = IndicatorColors::DefaultMarker();
                mCustomColor = false;
            } else {
                RestorePrevious();
            }
        }
    } else {
        RestorePrevious();
    }
    if (x0 != selX || y0 != selY || z0 != selZ || !SameValue(before, mValue)) {
        update();
        emit ChangeColor(mValue);
    }
}

bool ColorPropertyPalette::MouseDown(int x, int y)
{
    // Saved at the press and left alone while dragging, so leaving the cells returns to the
    // selection from before the press, not to the last cell crossed.
    prevX = selX;
    prevY = selY;
    prevZ = selZ;
    SelectCell(x, y);
    // A press on "Other…" opens the picker at once; a drag that ends there opens it from MouseUp.
    if (selZ == 2) {
        ColorPopup();
        return false;
    }
    return true;
}

void ColorPropertyPalette::MouseDrag(int x, int y)
{
    SelectCell(x, y);
}

void ColorPropertyPalette::MouseUp(int x, int y)
{
    SelectCell(x, y);
    if (selZ == 2)
        ColorPopup();
}

void ColorPropertyPalette::ColorPopup()
{
    const QColor c = mValue;
    // The window ignores its own deactivation between these two signals; without them it would
    // close as soon as the picker took the activation.
    emit ShowingColorPicker(true);
    const std::optional<QColor> picked = platform::Ui::Current().ChooseColor(this, c, QStringLiteral("Choose a Color"));
    emit ShowingColorPicker(false);
    if (picked) {
        // The picker knows nothing of flash patterns: keep the one the value had, as a grid choice does.
        const int pattern = IndicatorColors::Pattern(c);
        SetValue(IndicatorColors::WithPattern(*picked, pattern < IndicatorColors::defaultPattern ? pattern : 0));
        // SetValue raises nothing, so the confirmed colour is announced here.
        emit ChangeColor(mValue);
    } else {
        RestorePrevious();
        update();
    }
}

void ColorPropertyPalette::MoveSelection(int key)
{
    if (key == 127 || key == 8) {
        if (allowsDefault)
            SelectCellByColor(IndicatorColors::DefaultMarker());
        return;
    }
    // Up from "Default" enters the grid at white.
    if (key == 30 && selZ == 1) {
        SelectCellByColor(QColor(0xFF, 0xFF, 0xFF));
        return;
    }
    const int s = Pitch();
    if (selZ != 0 || selX < 0 || selY < 0 || s < 1)
        return;
    // The arrows aim at a pixel of the target cell and reuse SelectCell, so flash pattern and
    // change report work as for a click.
    int x = s * selX + 2;
    int y = s * selY + 2;
    switch (key) {
    case 29:
        x += s;
        // With a pitch of 11, right from column 11 gives 123 + 11 = 134, beyond 132, so x becomes
        // 0 and column 0 is chosen.
        if (x > 12 * s)
            x = 0;
        break;
    case 28:
        x -= s;
        if (x < 0)
            x = 12 * s;
        break;
    case 31:
        // Down from the last row wraps to the first before it could reach the strip with
        // "Default".
        y += s;
        if (y > 8 * s)
            y = 0;
        break;
    case 30:
        y -= s;
        // From row 0 with a pitch of 11, y becomes -9, then 88, and (88 - 2) / 11 truncates to row
        // 7.
        if (y < 0)
            y = 8 * s;
        break;
    default: return;
    }
    SelectCell(x, y);
}

void ColorPropertyPalette::Paint(platform::Graphics &g)
{
    const int s = g.Width() / IndicatorColors::columns;
    if (s < 1)
        return;
    for (int column = 0; column < IndicatorColors::columns; ++column) {
        for (int row = 0; row < IndicatorColors::rows; ++row) {
            g.SetDrawingColor(GetColor(column, row));
            // One pixel less than the pitch leaves a gap between cells; the selection frame is
            // drawn over it.
            g.FillRect(s * column + 2, s * row + 2, s - 1, s - 1);
        }
    }
    g.SetTextSize(10);

    g.SetDrawingColor(cellGrey);
    g.FillRect(2, 8 * s + 2, 6 * s - 1, 18);
    const int tw = int(g.TextWidth(PaletteDefaultText()));
    const int tx = int(2 + (6 * s - 1) / 2.0 - tw / 2.0);
    g.SetDrawingColor(allowsDefault ? QColor(0, 0, 0) : QColor(0xAA, 0xAA, 0xAA));
    g.DrawText(PaletteDefaultText(), tx - 10, 8 * s + 15);
    g.DrawPicture(platform::Pictures::Named(QStringLiteral("Default")), tx + tw - 4, 8 * s + 4);

    const bool showCustom = mCustomColor && selZ == 2;
    g.SetDrawingColor(showCustom ? mValue : cellGrey);
    g.FillRect(6 * s + 2, 8 * s + 2, 6 * s - 1, 18);
    // The strongest channel decides the text colour: at 190 it is 0.745 and the label turns white,
    // at 192 it stays black.
    const double brightness = std::max({mValue.red(), mValue.green(), mValue.blue()}) / 255.0;
    g.SetDrawingColor(showCustom && brightness < 0.75 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0, 0, 0));
    g.DrawText(OtherText(), (6 * s + 2) + (6 * s - 1) / 2.0 - int(g.TextWidth(OtherText())) / 2.0, 8 * s + 15);

    g.SetDrawingColor(QColor(0xFF, 0xFF, 0xFF));
    g.SetPenSize(2);
    if (selX >= 0 && selY >= 0)
        g.DrawRect(s * selX, s * selY, s + 3, s + 3);
    else if (selZ == 1)
        g.DrawRect(0, 8 * s, 6 * s + 3, 22);
    else if (selZ == 2)
        g.DrawRect(6 * s, 8 * s, 6 * s + 3, 22);
    g.SetPenSize(1);
}
