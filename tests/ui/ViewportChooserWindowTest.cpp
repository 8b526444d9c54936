#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/SuperListBox.h"
#include "controls/SuperRadioButton.h"
#include "editors/stations/forms/ViewportChooserWindow.h"

namespace {

// Where the last line of each cell ends, wrapped at the cell's width as the table draws it, measured
// apart from the window's own layout of the text; each must end inside its row.
QStringList CellsPastTheirRow(ViewportChooserWindow *chooser)
{
    SuperListBox *list = chooser->List;
    QFont font = list->font();
    if (font.pixelSize() <= 0)
        font.setPixelSize(12);
    QStringList past;
    for (int column = 0; column < list->ColumnCount(); ++column) {
        QFont cellFont = font;
        cellFont.setBold(column == 0 || column == 2);
        const QFontMetrics metrics(cellFont);
        const int wrap = list->ColumnWidth(column) - 16;
        for (int row = 0; row < list->ListCount(); ++row) {
            const QString text = chooser->CellText(row, column);
            const QRect box = metrics.boundingRect(QRect(0, 0, wrap, 10000), Qt::TextWordWrap, text);
            const int bottom = ViewportChooserWindow::kCellBaseline - metrics.ascent() + box.height();
            if (bottom > list->DefaultRowHeight())
                past << QStringLiteral("\"%1\" ends at %2 in a row %3 high").arg(text).arg(bottom).arg(list->DefaultRowHeight());
        }
    }
    return past;
}

} // namespace

// The table's texts were laid out for a narrower font: its rows grow to show every line of every
// cell, at the window's default size, in portrait, and in a narrower window, and are back at their
// designed height when the window is wide enough for the designed rows.
TEST(ViewportChooserWindow, EveryCellShowsAllItsLines)
{
    QWidget owner;
    owner.resize(1024, 700);
    owner.show();
    QPointer<ViewportChooserWindow> chooser = new ViewportChooserWindow(&owner);
    chooser->ShowModal();
    QCoreApplication::processEvents();
    ASSERT_EQ(chooser->size(), QSize(620, 520));
    EXPECT_EQ(CellsPastTheirRow(chooser), QStringList()) << "default size";

    QTest::mouseClick(chooser->OrientationPortraitOption, Qt::LeftButton);
    ASSERT_TRUE(chooser->OrientationPortraitOption->selected());
    EXPECT_EQ(CellsPastTheirRow(chooser), QStringList()) << "portrait";

    chooser->resize(420, 520);
    QCoreApplication::processEvents();
    EXPECT_EQ(CellsPastTheirRow(chooser), QStringList()) << "narrow";

    chooser->FilterField->setText(QStringLiteral("Surface"));
    EXPECT_EQ(chooser->List->ListCount(), 2);
    EXPECT_EQ(CellsPastTheirRow(chooser), QStringList()) << "filtered";

    chooser->FilterField->clear();
    chooser->resize(1600, 520);
    QCoreApplication::processEvents();
    EXPECT_EQ(CellsPastTheirRow(chooser), QStringList()) << "wide";
    EXPECT_EQ(chooser->List->DefaultRowHeight(), ViewportChooserWindow::kRowHeight);
    chooser->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
