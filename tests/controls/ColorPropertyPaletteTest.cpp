/*
 * Drives a ColorPropertyPalette with clicks, drags and key codes and checks its value, its
 * selection and the pixels it draws. Colours are compared as 32-bit numbers with red, green and
 * blue in the low three bytes; the top byte is the flash pattern, or 0xFF for the default marker.
 * The fixture gives each test a fresh palette in a shown window, and a QSignalSpy on ChangeColor
 * records what the palette reports. Answers for the colour picker are queued in ScriptedUi before
 * the click that opens it.
 */
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "KeepPicture.h"
#include "TestWindow.h"
#include "controls/ColorPropertyPalette.h"
#include "controls/IndicatorColors.h"
#include "platform/Colors.h"

namespace {

// The centre of a grid cell of a 135-wide palette (pitch 11).
QPoint Cell(int column, int row)
{
    // With pitch 11, Cell(1, 3) is (18, 40), inside the cell that starts at (11, 33).
    return {11 * column + 7, 11 * row + 7};
}

// Both points lie below the eight grid rows, which end at y = 88: the left one hits "Default", the
// right one "Other…".
const QPoint defaultCell(30, 98);
const QPoint otherCell(100, 98);

void Send(QWidget *widget, QEvent::Type type, QPoint at)
{
    // Qt lists the buttons held after the event, so a release has none. A move has no causing
    // button but keeps the left one held, which makes it a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    // sendEvent runs the handler before it returns and does not take the event over, so an event
    // on the stack is enough.
    QApplication::sendEvent(widget, &event);
}

class PaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        palette = new ColorPropertyPalette(window.get());
        // Cell and the pixel checks count on the pitch that follows from this width; change 135
        // and their coordinates no longer fit.
        palette->setGeometry(10, 10, 135, 110);
        window.Show();
    }
    void Click(QPoint at) { QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, at); }
    // Turns the first argument of each recorded signal into its packed number, so one comparison
    // covers the count, order, colour and pattern of the reports.
    QList<uint32_t> Reported(const QSignalSpy &spy) const
    {
        QList<uint32_t> values;
        for (const auto &arguments : spy)
            values << platform::ColorValue(arguments.at(0).value<QColor>());
        return values;
    }

    ScriptedUi &ui = ScriptedUi::Instance();
    TestWindow window;
    ColorPropertyPalette *palette = nullptr;
};

} // namespace

// Column 1 of row 3 is 0xFF7F00; pattern 3 from the old value's top byte goes in front, giving
// 0x03FF7F00. The marker's 0xFF is no pattern, so a click from there stores pattern 0.
TEST_F(PaletteTest, AGridClickKeepsTheFlashPatternButNotTheDefaultMarker)
{
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    Click(Cell(1, 3));
    EXPECT_EQ(Reported(changes), QList<uint32_t>{0x03FF7F00});
    Click(Cell(1, 3)); // the same cell again: nothing new
    EXPECT_EQ(changes.count(), 1);

    palette->SetValue(IndicatorColors::DefaultMarker());
    Click(Cell(0, 3));
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x00FF0000u);
}

// allowsDefault starts out false, and then neither a click nor code 127 changes the value or moves
// the selection. Once it is set, a click and code 8 both store 0xFF000000.
TEST_F(PaletteTest, DefaultCellOnlyWhereAllowed)
{
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    Click(defaultCell);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x03FF0000u);
    EXPECT_EQ(palette->SelectedZone(), 0);
    EXPECT_EQ(palette->SelectedColumn(), 0);
    EXPECT_EQ(changes.count(), 0);
    palette->MoveSelection(127);
    EXPECT_EQ(changes.count(), 0);
    // "Default" is drawn grey while refused.
    EXPECT_EQ(palette->Render().pixelColor(4, 96), QColor(0xBB, 0xBB, 0xBB));

    palette->allowsDefault = true;
    Click(defaultCell);
    EXPECT_EQ(Reported(changes), QList<uint32_t>{0xFF000000});
    EXPECT_EQ(palette->SelectedZone(), 1);
    const QImage image = palette->Render();
    EXPECT_EQ(image.pixelColor(0, 88), QColor(Qt::white)); // the frame around "Default"
    // Leaves the marker first; otherwise the check after code 8 would hold without any change.
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    palette->MoveSelection(8);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0xFF000000u);
}

TEST_F(PaletteTest, SettingTheValueSelectsItsCellSilently)
{
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    // column and row are -1 when no grid cell is selected; zone is 0 for the grid, 1 for "Default"
    // and 2 for "Other…"; stored is what value() gives back.
    struct Case {
        uint32_t value;
        int column, row, zone;
        uint32_t stored;
    };
    // The search for a cell ignores the pattern: 0x05000000 is black with pattern 5 and lands on
    // column 11, row 7. With 0xFF on top the lower bytes are dropped, so 0xFF123456 is kept as
    // 0xFF000000, although allowsDefault is false here.
    const Case cases[] = {
        {0x0000003F, 8, 6, 0, 0x0000003F},
        {0x00123456, -1, -1, 2, 0x00123456},
        {0x05000000, 11, 7, 0, 0x05000000},
        {0xFF123456, -1, -1, 1, 0xFF000000},
    };
    for (const Case &c : cases) {
        palette->SetValue(platform::ColorFromValue(c.value));
        EXPECT_EQ(palette->SelectedColumn(), c.column) << std::hex << c.value;
        EXPECT_EQ(palette->SelectedRow(), c.row) << std::hex << c.value;
        EXPECT_EQ(palette->SelectedZone(), c.zone) << std::hex << c.value;
        EXPECT_EQ(platform::ColorValue(palette->value()), c.stored) << std::hex << c.value;
    }
    EXPECT_EQ(changes.count(), 0);

    palette->SetValue(platform::ColorFromValue(0x00123456));
    const QImage image = palette->Render();
    KeepPicture(image, QStringLiteral("palette-custom"));
    EXPECT_EQ(image.pixelColor(70, 93), QColor(0x12, 0x34, 0x56)); // "Other…" filled with the value
    EXPECT_EQ(image.pixelColor(66, 88), QColor(Qt::white));          // and framed
    palette->SetValue(platform::ColorFromValue(0x0000003F));
    const QImage cell = palette->Render();
    EXPECT_EQ(cell.pixelColor(11 * 8, 11 * 6), QColor(Qt::white)); // frame ring of column 8, row 6
    EXPECT_EQ(cell.pixelColor(11 * 8 + 5, 11 * 6 + 5), QColor(0, 0, 0x3F));
}

TEST_F(PaletteTest, ArrowsWrapAndKeepThePattern)
{
    palette->SetValue(platform::ColorFromValue(0x03FF007F)); // column 11, row 3, "Fast"
    // Codes 28 to 31 mean left, right, up and down. Right from column 11 wraps to column 0 of the
    // same row, and left wraps back.
    palette->MoveSelection(29);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x03FF0000u);
    palette->MoveSelection(28);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x03FF007Fu);
    palette->SetValue(platform::ColorFromValue(0x02000000)); // column 11, row 7
    // Down from row 7 wraps to row 0 in the same column, with pattern 2 kept.
    palette->MoveSelection(31);
    EXPECT_EQ(palette->SelectedRow(), 0);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x02FFBFDFu);
    palette->MoveSelection(30);
    EXPECT_EQ(palette->SelectedRow(), 7);
    // The marker has no grid cell, yet code 30 enters the grid, at white and with pattern 0.
    palette->SetValue(IndicatorColors::DefaultMarker());
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    palette->MoveSelection(30);
    EXPECT_EQ(Reported(changes), QList<uint32_t>{0x00FFFFFF});
    palette->SetValue(platform::ColorFromValue(0x00123456)); // "Other…": arrows do nothing
    palette->MoveSelection(29);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x00123456u);
}

TEST_F(PaletteTest, ADragReportsEachCellAndOutsideRestoresThePressedOverSelection)
{
    palette->SetValue(platform::ColorFromValue(0x030000FF)); // column 8, row 3
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    Send(palette, QEvent::MouseButtonPress, Cell(0, 0));
    Send(palette, QEvent::MouseMove, Cell(1, 0));
    Send(palette, QEvent::MouseMove, Cell(1, 0) + QPoint(2, 0)); // same cell
    Send(palette, QEvent::MouseMove, {300, 300});
    Send(palette, QEvent::MouseButtonRelease, {300, 300});
    // Press and first move report their cells, the move within a cell reports nothing, and leaving
    // the palette reports the old value again. The release outside adds nothing, hence three
    // entries.
    EXPECT_EQ(Reported(changes), (QList<uint32_t>{0x03FFBFBF, 0x03FFDFBF, 0x030000FF}));
    EXPECT_EQ(palette->SelectedColumn(), 8);
    EXPECT_EQ(palette->SelectedRow(), 3);
}

TEST_F(PaletteTest, OtherConfirmedCarriesThePatternAndReports)
{
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    QSignalSpy showing(palette, &ColorPropertyPalette::ShowingColorPicker);
    // Must be queued before the click, because the picker opens and is answered within it.
    ui.colorAnswers.enqueue(QColor(0x12, 0x34, 0x56));
    Click(otherCell);
    EXPECT_EQ(ui.CountOf(QStringLiteral("color")), 1);
    EXPECT_EQ(ui.calls.last().text, QStringLiteral("Choose a Color"));
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x03123456u);
    EXPECT_TRUE(palette->CustomColor());
    EXPECT_EQ(changes.count(), 2); // the frame moving to "Other…", then the picked colour
    EXPECT_EQ(platform::ColorValue(changes.last().at(0).value<QColor>()), 0x03123456u);
    // ASSERT, not EXPECT, since the next lines index both entries.
    ASSERT_EQ(showing.count(), 2);
    EXPECT_TRUE(showing[0].at(0).toBool());
    EXPECT_FALSE(showing[1].at(0).toBool());

    // From the default marker there is no pattern to carry.
    palette->SetValue(IndicatorColors::DefaultMarker());
    // 0xFF0000 is also a grid colour, so the selection ends in the grid, zone 0, and not on
    // "Other…".
    ui.colorAnswers.enqueue(QColor(0xFF, 0x00, 0x00));
    Click(otherCell);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x00FF0000u);
    EXPECT_EQ(palette->SelectedZone(), 0);
}

TEST_F(PaletteTest, OtherCancelledRestoresTheCellBefore)
{
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    // nullopt stands for a cancelled picker; the frame had already moved to "Other…" and has to go
    // back to column 0, row 3.
    ui.colorAnswers.enqueue(std::nullopt);
    Click(otherCell);
    EXPECT_EQ(platform::ColorValue(palette->value()), 0x03FF0000u);
    EXPECT_EQ(palette->SelectedZone(), 0);
    EXPECT_EQ(palette->SelectedColumn(), 0);
    EXPECT_EQ(palette->SelectedRow(), 3);
}

TEST_F(PaletteTest, TooNarrowForAGridHitsNothingAndDrawsNothing)
{
    // Eleven pixels leave less than one for each of the twelve columns, so there is no cell to
    // hit, move to or draw.
    palette->resize(11, 110);
    palette->SetValue(platform::ColorFromValue(0x03FF0000));
    QSignalSpy changes(palette, &ColorPropertyPalette::ChangeColor);
    Click({5, 5});
    palette->MoveSelection(29);
    EXPECT_EQ(changes.count(), 0);
    const QImage image = palette->Render();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
}
