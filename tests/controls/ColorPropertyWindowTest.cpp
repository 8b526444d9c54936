/*
 * Opens the ColorPropertyWindow popup from a ColorPropertyButton and checks that keys, the palette
 * and the flash menu write through to the button's propertyColors. The popup's list works in rows,
 * while colours are stored under indices; propertyIndices links the two, and SelectedIndex gives
 * the index for the current row. The Key helpers send to the list, Source(), even for keys that
 * change a colour. A closed popup is deleted later, so the tests that close it hold it in a
 * QPointer and wait.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/ColorPropertyButton.h"
#include "controls/ColorPropertyPalette.h"
#include "controls/ColorPropertyWindow.h"
#include "controls/IndicatorColors.h"
#include "platform/BevelButton.h"
#include "platform/Colors.h"
#include "platform/ListBox.h"

namespace {

// A station's eight indicator states as the property panels set them up.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto *outer = new QWidget(window.get());
        outer->setGeometry(20, 30, 360, 200);
        auto *inner = new QWidget(outer);
        inner->setGeometry(5, 7, 300, 100);
        button = new ColorPropertyButton(inner);
        button->setGeometry(11, 13, 220, 20);
        button->propertyNames = {"On", "Off", "Mixed", "Locked", "User 1", "User 2", "User 3", "User 4"};
        // Maps row to colour index: row 0, "On", uses propertyColors[4], and row 4, "User 1", uses
        // propertyColors[0].
        button->propertyIndices = {4, 5, 6, 7, 0, 1, 2, 3};
        // All eight entries must exist before [4] and [5] are assigned, as indexing does not
        // extend a QList.
        button->propertyColors = QList<QColor>(8, IndicatorColors::DefaultMarker());
        button->propertyColors[4] = platform::ColorFromValue(0x03FF0000); // "On": red, "Fast"
        button->propertyColors[5] = platform::ColorFromValue(0x0000003F); // "Off"
        button->allowsDefault = true;
        button->offColor = platform::ColorFromValue(0x00003F);
        button->useInternalTimer = false;
        window.Show();
    }
    // position is a row, not a colour index: the default 0 selects index 4. The button forgets the
    // popup when it closes, so a test that needs the pointer afterwards keeps its own.
    ColorPropertyWindow *Open(int position = 0)
    {
        button->OpenColorEditor(position);
        return button->ColorWindow();
    }
    void Key(ColorPropertyWindow *popup, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(popup->Source(), key, modifiers);
    }
    void Key(ColorPropertyWindow *popup, char key) { QTest::keyClick(popup->Source(), key); }

    ScriptedUi &ui = ScriptedUi::Instance();
    TestWindow window{420, 300};
    ColorPropertyButton *button = nullptr;
};

} // namespace

TEST_F(WindowTest, OpensFramelessWithItsCornerAtTheButtonsBottomLeft)
{
    ColorPropertyWindow *popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(0, 20)));
    // 20 + 5 + 11 = 36 across; 30 + 7 + 13 = 50 down, plus the button's height of 20, makes 70.
    // Leaving out one nested parent would give another point.
    EXPECT_EQ(popup->pos(), window->mapToGlobal(QPoint(20 + 5 + 11, 30 + 7 + 13 + 20)));
    EXPECT_EQ(popup->size(), QSize(274, 154));
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Indicator Colors"));
    EXPECT_EQ(popup->Source()->ListCount(), 8);
    EXPECT_EQ(popup->Source()->ListIndex(), 0);
    EXPECT_EQ(popup->SelectedIndex(), 4);
    EXPECT_EQ(platform::ColorValue(popup->Palette()->value()), 0x03FF0000u);
    EXPECT_EQ(popup->FlashLabel()->text(), QStringLiteral("Flash Pattern:"));
    EXPECT_TRUE(popup->FlashButton()->isEnabled());
    // The focus check is waived when the popup is not active, since a window system may refuse to
    // activate it.
    EXPECT_TRUE(popup->Source()->hasFocus() || !popup->isActiveWindow());
}

TEST_F(WindowTest, AColourKeyStoresOnceAndResetsThePattern)
{
    ColorPropertyWindow *popup = Open();
    QSignalSpy changes(popup, &ColorPropertyWindow::ChangeColors);
    QSignalSpy userChanged(button, &ColorPropertyButton::UserChanged);
    Key(popup, 'r');
    // The key stores plain red with pattern 0 in place of 3, unlike a palette click, which keeps
    // the pattern.
    EXPECT_EQ(platform::ColorValue(button->propertyColors[4]), 0x00FF0000u);
    Key(popup, 'r');
    // Upper and lower case give the colour already stored, so no further report follows.
    Key(popup, 'R');
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(userChanged.count(), 1);
    Key(popup, '5');
    EXPECT_EQ(platform::ColorValue(button->propertyColors[4]), 0x00737373u);
    Key(popup, 'x'); // no colour
    EXPECT_EQ(changes.count(), 2);
    // The arrow goes on from the grey of key 5 to the next, darker cell: 0x73 to 0x5C.
    Key(popup, Qt::Key_Right); // the palette moves: black to white at row 7
    EXPECT_EQ(platform::ColorValue(button->propertyColors[4]), 0x005C5C5Cu);
}

TEST_F(WindowTest, TabAndReturnWalkTheRowsThroughTheMap)
{
    ColorPropertyWindow *popup = Open();
    QList<int> rows;
    QList<int> indices;
    // Tab and Return alternate and do the same. Step four reaches row 4, index 0, and step eight
    // wraps from row 7 to row 0, index 4.
    for (int i = 0; i < 8; ++i) {
        Key(popup, i % 2 ? Qt::Key_Return : Qt::Key_Tab);
        rows << popup->Source()->ListIndex();
        indices << popup->SelectedIndex();
    }
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(indices, (QList<int>{5, 6, 7, 0, 1, 2, 3, 4}));
    Key(popup, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(popup->Source()->ListIndex(), 7);
    EXPECT_FALSE(popup->IsClosing()); // Return does not close
}

TEST_F(WindowTest, EscAndEnterCloseAfterClosing)
{
    // Key_Enter is the keypad key; Key_Return, the main one, moves to the next row instead.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Enter}) {
        QPointer<ColorPropertyWindow> popup = Open();
        bool visibleAtClosing = false;
        // Visibility is read inside the handler, because Closing has to arrive while the popup is
        // still on screen.
        QObject::connect(popup.data(), &platform::PopupWindow::Closing, [&] { visibleAtClosing = popup->isVisible(); });
        QSignalSpy closing(popup.data(), &platform::PopupWindow::Closing);
        Key(popup, key);
        EXPECT_EQ(closing.count(), 1) << key;
        EXPECT_TRUE(visibleAtClosing) << key;
        // The button drops the popup and its highlight at once, although the object may live on
        // until the event loop deletes it.
        EXPECT_EQ(button->ColorWindow(), nullptr);
        EXPECT_FALSE(button->Highlighted());
        EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
    }
}

TEST_F(WindowTest, FlashMenuSetsThePatternAndOffDisablesIt)
{
    ColorPropertyWindow *popup = Open();
    QSignalSpy changes(popup, &ColorPropertyWindow::ChangeColors);
    QTest::mouseClick(popup->FlashButton(), Qt::LeftButton); // dismissed
    ASSERT_EQ(ui.popups.size(), 1);
    // This reference points into ui.popups. Use it only before the next menu opens, as adding to
    // that list may move its elements.
    const auto &entries = ui.popups[0].entries;
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries[9].text, QStringLiteral("Slow Wink"));
    // The row number is the pattern number: top byte 3 checks row 3, and choosing row 9 below
    // stores 0x09FF0000.
    EXPECT_TRUE(entries[3].checked);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(entries[9].icon, IndicatorColors::FlashPatternImage(9));
    EXPECT_EQ(changes.count(), 0);

    ui.popupAnswers.enqueue(9);
    QTest::mouseClick(popup->FlashButton(), Qt::LeftButton);
    EXPECT_EQ(platform::ColorValue(button->propertyColors[4]), 0x09FF0000u);
    EXPECT_EQ(changes.count(), 1);
    // Both pictures are brought to one format, so that a difference in pixel format alone cannot
    // fail the comparison.
    EXPECT_EQ(popup->FlashButton()->icon().pixmap(popup->FlashButton()->iconSize()).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              IndicatorColors::FlashPatternImage(9).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    Key(popup, Qt::Key_Tab); // "Off"
    EXPECT_TRUE(popup->FlashDisabled());
    EXPECT_FALSE(popup->FlashButton()->isEnabled());
    EXPECT_TRUE(popup->FlashButton()->icon().isNull());
    Key(popup, Qt::Key_Tab); // "Mixed": the default marker
    EXPECT_FALSE(popup->FlashButton()->isEnabled());
    Key(popup, Qt::Key_Backtab, Qt::ShiftModifier);
    Key(popup, Qt::Key_Backtab, Qt::ShiftModifier); // "On" again
    EXPECT_TRUE(popup->FlashButton()->isEnabled());
}

TEST_F(WindowTest, DeactivationClosesExceptWhileThePickerIsOpen)
{
    QPointer<ColorPropertyWindow> popup = Open();
    QSignalSpy closing(popup.data(), &platform::PopupWindow::Closing);
    // Runs while the picker is open. A deactivation at that moment must not close the popup, which
    // still has the picked colour to store.
    ui.whileColorOpen = [&] {
        EXPECT_TRUE(popup->ShowingColorPicker());
        popup->Deactivate();
    };
    ui.colorAnswers.enqueue(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(popup->Palette(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 98));
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(platform::ColorValue(button->propertyColors[4]), 0x03123456u);
    popup->Deactivate();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST_F(WindowTest, WithOnePropertyOnlyThePaletteShowsAndKeysStillWork)
{
    button->propertyNames = {"Off"};
    button->propertyIndices = {0};
    button->propertyColors = {platform::ColorFromValue(0x00FF0000)};
    ColorPropertyWindow *popup = Open();
    EXPECT_EQ(popup->width(), 143);
    EXPECT_EQ(popup->Palette()->x(), 4);
    EXPECT_EQ(popup->FlashButton()->x(), 5);
    // The list lies off the left edge but still exists, because it goes on receiving the keys.
    // With one row, Tab wraps back to row 0.
    EXPECT_EQ(popup->Source()->x(), -127);
    Key(popup, Qt::Key_Tab);
    EXPECT_EQ(popup->Source()->ListIndex(), 0);
    Key(popup, 'g');
    EXPECT_EQ(platform::ColorValue(button->propertyColors[0]), 0x0000FF00u);
}

TEST_F(WindowTest, IndicatorUpdateShowsTheOffColourInThatRowOnly)
{
    button->propertyColors[6] = platform::ColorFromValue(0x0000FF00); // "Mixed", row 2
    ColorPropertyWindow *popup = Open();
    popup->Source()->SetListIndex(7); // keep the rows looked at unselected
    platform::ListBox *list = popup->Source();
    // x is 13 pixels left of the end of column 0, and y the middle of an 18-pixel row: row 2 is
    // read at y = 45.
    const int x = list->ColumnWidth(0) - 20 + 7;
    auto swatch = [&](int row) { return list->viewport()->grab().toImage().pixelColor(x, row * 18 + 9); };
    EXPECT_EQ(swatch(2), QColor(0, 0xFF, 0));
    EXPECT_EQ(swatch(1), QColor(0, 0, 0x3F));
    // The first argument is a colour index, not a row: 6 belongs to row 2. true shows offColor
    // there, false brings the row's own colour back.
    popup->IndicatorUpdate(6, true);
    const QImage image = list->viewport()->grab().toImage();
    KeepPicture(image, QStringLiteral("color-window-list"));
    EXPECT_EQ(image.pixelColor(x, 2 * 18 + 9), QColor(0, 0, 0x3F)); // the off colour
    // Row 1 has the off colour as its own and would look the same either way, so row 0 shows that
    // other rows are left alone.
    EXPECT_GE(image.pixelColor(x, 0 * 18 + 9).red(), 0xF0);        // "On" still its own red
    popup->IndicatorUpdate(6, false);
    EXPECT_EQ(swatch(2), QColor(0, 0xFF, 0));
}
