/*
 * Opens a settings panel on a stored configuration text, acts on it with clicks, keys and buttons,
 * and reads back the checked row, the edit state, the written text and the painted pixels. The
 * first three tests follow a value from the stored text to the check mark and back through Apply
 * or Revert. The last two grab the list's viewport and work out from column widths and row height
 * where pictures and text have to lie.
 */
#include <QLabel>
#include <QTest>

#include "Pixels.h"
#include "SettingsPagesTesting.h"
#include "controls/SuperPushButton.h"
#include "editors/settings/ModelEditorPanel.h"
#include "libconfig/LibconfigOracle.h"
#include "platform/Pictures.h"

namespace {

class HardwareSettingsTest : public SettingsPagesTesting::SettingsPageTest {
protected:
    static int CheckedRow(ModelEditorPanel *hardware)
    {
        // Stays -1 if no row is checked. The loop runs on after a hit so that a second checked row
        // fails the test instead of going unseen.
        int checked = -1;
        for (int row = 0; row < hardware->ModelList->ListCount(); ++row) {
            if (hardware->ModelList->CellCheck(row, 0) == platform::ListBox::CheckStates::Checked) {
                EXPECT_EQ(checked, -1) << "one row checked at most";
                checked = row;
            }
        }
        return checked;
    }
};

TEST_F(HardwareSettingsTest, StoredModelChecksItsRowAndUnknownValuesTheGenericOne)
{
    struct Case {
        QByteArray cfg;
        int row;
    };
    // Row 4 is the generic one and takes whatever matches no listed model: a missing key, 0, 5,
    // and also 161, although 160 is row 0, so a near value is no match.
    const Case cases[] = {
        {"preferredModel = 160;\n", 0}, {"preferredModel = 208;\n", 3}, {"name = \"x\";\n", 4},
        {"preferredModel = 5;\n", 4},   {"preferredModel = 161;\n", 4}, {"preferredModel = 0;\n", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cfg.toStdString());
        ModelEditorPanel *hardware = Open<ModelEditorPanel>(c.cfg, true);
        EXPECT_EQ(CheckedRow(hardware), c.row);
        EXPECT_FALSE(hardware->touched());
        EXPECT_FALSE(hardware->ApplyButton->isEnabled());
        EXPECT_FALSE(hardware->RevertButton->isEnabled());
        // The next case opens a page of its own, so this one's page and then its editor go first.
        delete page.data();
        delete editor.data();
    }
}

TEST_F(HardwareSettingsTest, ClickingTheGenericRowOverAnUnknownValueWritesZero)
{
    ModelEditorPanel *hardware = Open<ModelEditorPanel>("preferredModel = 161;\nname = \"Demo\";\n", true);
    ClickRow(hardware->ModelList, 4, 200);
    EXPECT_EQ(CheckedRow(hardware), 4);
    // Row 4 was checked before the click as well, yet the click is an edit, because the stored 161
    // is not the 0 that the row writes.
    EXPECT_TRUE(hardware->touched());
    EXPECT_TRUE(hardware->ApplyButton->isEnabled());
    EXPECT_EQ(hardware->ModelList->SelCount(), 0) << "no row stays highlighted";
    QTest::mouseClick(hardware->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "preferredModel"), "i:0");
    EXPECT_FALSE(hardware->touched());

    // Back to the value just written is no edit; another model is, and Revert undoes it.
    ClickRow(hardware->ModelList, 1, 200);
    EXPECT_TRUE(hardware->touched());
    ClickRow(hardware->ModelList, 4, 200);
    EXPECT_FALSE(hardware->touched());
    ClickRow(hardware->ModelList, 1, 200);
    QTest::mouseClick(hardware->RevertButton, Qt::LeftButton);
    EXPECT_EQ(CheckedRow(hardware), 4);
    EXPECT_FALSE(hardware->RevertButton->isEnabled());
}

TEST_F(HardwareSettingsTest, KeysChangeNothing)
{
    ModelEditorPanel *hardware = Open<ModelEditorPanel>("preferredModel = 176;\n", true);
    hardware->ModelList->setFocus();
    // 176 is row 1, with rows above and below it, so a check mark that followed Up, Down or End
    // would show up here.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Space, Qt::Key_End, Qt::Key_A}) {
        QTest::keyClick(hardware->ModelList, key);
        EXPECT_EQ(CheckedRow(hardware), 1);
        EXPECT_FALSE(hardware->touched());
    }
}

TEST_F(HardwareSettingsTest, PictureIsCentredAndTheDescriptionWrapsInItsColumn)
{
    ModelEditorPanel *hardware = Open<ModelEditorPanel>("preferredModel = 160;\n", true);
    const QImage list = hardware->ModelList->viewport()->grab().toImage();
    const QImage picture = platform::Pictures::Named("QV_410_Tiny");
    ASSERT_FALSE(picture.isNull());
    const int columnLeft = hardware->ModelList->ColumnWidth(0);
    const int left = columnLeft + (hardware->ModelList->ColumnWidth(1) - picture.width()) / 2;
    const int rowHeight = hardware->ModelList->DefaultRowHeight();
    const int top = (rowHeight - picture.height()) / 2;
    // The box's dark body, just inside its outline, and the cell's background beside it.
    const QPoint inside(4, 20);
    // Only an opaque pixel is painted unchanged; a translucent one would blend with the cell and
    // could not be compared exactly.
    ASSERT_EQ(qAlpha(picture.pixel(inside)), 255);
    EXPECT_EQ(Pixels::Rgb(list, left + inside.x(), top + inside.y()), picture.pixel(inside) & 0xFFFFFF);
    EXPECT_NE(Pixels::Rgb(list, left - 3, top + inside.y()), picture.pixel(inside) & 0xFFFFFF);

    // The description runs on several lines inside column 2, none of it beyond its right part.
    const int descriptionLeft = columnLeft + hardware->ModelList->ColumnWidth(1);
    const int right = descriptionLeft + hardware->ModelList->ColumnWidth(2);
    // Counts pixel rows of the first list row, not lines of text: a pixel row adds one as soon as
    // a dark pixel lies between x0 and x1, x1 itself left out.
    auto inkRows = [&](int x0, int x1) {
        int rows = 0;
        for (int y = 0; y < rowHeight; ++y) {
            bool ink = false;
            for (int x = x0; x < x1 && !ink; ++x)
                ink = qGray(list.pixel(x, y)) < 100;
            rows += ink;
        }
        return rows;
    };
    EXPECT_GT(inkRows(descriptionLeft + 10, right - 32), 30) << "caption and at least two wrapped lines";
    EXPECT_EQ(inkRows(right - 20, right), 0) << "the text keeps clear of the last 32 pixels";
    // Each shown description ends inside its row: the last pixels of every row are clear.
    for (int row = 0; (row + 1) * rowHeight <= list.height(); ++row) {
        // Only rows that fit the grabbed image whole get here: in an image 250 high with rows of
        // 100, rows 0 and 1 are read and row 2, which would end at 300, is not.
        int inked = 0;
        for (int y = (row + 1) * rowHeight - 4; y < (row + 1) * rowHeight; ++y)
            for (int x = descriptionLeft + 10; x < right - 32; ++x)
                inked += qGray(list.pixel(x, y)) < 100;
        EXPECT_EQ(inked, 0) << "row " << row;
    }
}

// Each model's row shows a picture of its own: no two rows' captions under the pictures alike (the
// QV-450 once showed the QV-440's).
TEST_F(HardwareSettingsTest, EveryModelRowShowsItsOwnPicture)
{
    ModelEditorPanel *hardware = Open<ModelEditorPanel>("preferredModel = 0;\n", true);
    SuperListBox *list = hardware->ModelList;
    const QImage sample = platform::Pictures::Named("QV_410_Tiny");
    ASSERT_FALSE(sample.isNull());
    const int rowHeight = list->DefaultRowHeight();
    const int left = list->ColumnWidth(0) + (list->ColumnWidth(1) - sample.width()) / 2;
    // The caption strip below the box: its dark writing, pixel by pixel.
    const auto captionInk = [&](int row) {
        list->SetScrollPosition(row);
        const QImage shown = list->viewport()->grab().toImage();
        // The list may stop short of the row asked for, so the row's place comes from the position
        // reached: asking for 3 and getting 1 puts it two row heights down.
        const int top = (row - list->ScrollPosition()) * rowHeight + (rowHeight - sample.height()) / 2;
        QList<bool> ink;
        for (int y = top + 47; y < top + sample.height(); ++y)
            for (int x = left; x < left + sample.width(); ++x)
                ink << (qGray(shown.pixel(x, y)) < 100);
        return ink;
    };
    const char *const models[] = {"QV-410", "QV-420", "QV-440", "QV-450"};
    QList<QList<bool>> captions;
    for (int row = 0; row < 4; ++row) {
        captions << captionInk(row);
        // A blank strip would differ from every real caption and pass the comparison below, so ink
        // is demanded here.
        EXPECT_TRUE(captions.last().contains(true)) << models[row] << " has a caption";
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(captions[a], captions[b]) << models[a] << " and " << models[b] << " show the same picture";
}

} // namespace
