/*
 * Draws a device list into an image and checks exact colours inside single cells: status bullets,
 * the remote mark, grey text and the drop highlight. Each test fills the fixture's list, changes
 * row or list state and then calls Draw; Cell gives the matching rectangle in that picture. State
 * has to change before Draw, since the returned image is a snapshot that later changes do not
 * touch.
 */
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "TestOutput.h"
#include "UiTesting.h"
#include "app/App.h"
#include "app/AppPictures.h"
#include "app/QVDeviceListBox.h"
#include "device/Brevant.h"

using UiTesting::TheApp;

namespace {

using Pixels::Count;

// The list drawn into a picture, kept as a PNG beside the test's data for a look when a check fails.
class DrawnList : public testing::Test {
protected:
    void SetUp() override
    {
        AppPictures::Register();
        list.resize(668, 200);
        list.show();
    }
    QImage Draw(const char *name)
    {
        QImage image = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString folder = TestOutputFolder(QStringLiteral("device-list"));
        image.save(folder + "/" + name + ".png");
        return image;
    }
    // The cell's area in the drawn picture.
    QRect Cell(int row, int column) const
    {
        // Rows are 18 pixels high, so row 1 starts 18 pixels below the heading. The rectangle is
        // worked out in viewport coordinates and then shifted, because the grabbed picture covers
        // the whole widget.
        return QRect(list.ColumnLeft(column), list.HeadingHeight() + row * 18, list.ColumnWidth(column), 18)
            .translated(list.viewport()->pos());
    }
    // The leftmost x in area holding colour exactly, or -1.
    static int Leftmost(const QImage &image, const QRect &area, QRgb colour)
    {
        // Columns are scanned from the left, so the first hit has the smallest x. The mask drops
        // the alpha byte, and points outside the picture are skipped.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return x;
        return -1;
    }
    static std::shared_ptr<Brevant> Device(const QString &name, qint64 model, bool remote)
    {
        DeviceIdentity dIdentity;
        dIdentity.deviceName = name;
        dIdentity.ipAddress = "10.0.0.1";
        dIdentity.isRemote = remote;
        dIdentity.model = model;
        auto d = Brevant::MakeShared(dIdentity);
        return d;
    }
    QVDeviceListBox list;
};

const QRgb kGreen = qRgb(0x2E, 0xB8, 0x3C);
const QRgb kRed = qRgb(0xD9, 0x30, 0x25);
const QRgb kRemote = qRgb(0x3A, 0x6E, 0xC8);

TEST_F(DrawnList, StatusBulletsAndTheRemoteMark)
{
    list.AddDeviceToList(Device("A answering", 200, false));
    const QVDeviceListRowDataPtr silent = list.AddDeviceToList(Device("B silent", 200, true));
    // A known state with a refresh time-out of 0 makes the row count as silent; RefreshRow comes
    // after both fields are set.
    silent->stateUnknown = false;
    silent->refreshTimeout = 0;
    list.RefreshRow(1);
    const QImage image = Draw("bullets");
    EXPECT_GT(Count(image, Cell(0, 0), kGreen), 20);
    EXPECT_EQ(Count(image, Cell(0, 0), kRed), 0);
    EXPECT_GT(Count(image, Cell(1, 0), kRed), 20);
    const int bullet = Leftmost(image, Cell(1, 0), kRed);
    const int mark = Leftmost(image, Cell(1, 0), kRemote);
    ASSERT_GE(mark, 0);
    EXPECT_NEAR(mark - bullet, 16, 2) << "the remote mark lies 17 pixels right of the bullet";
    EXPECT_EQ(Count(image, Cell(0, 0), kRemote), 0);
}

TEST_F(DrawnList, FirstGenerationDevicesAreGreyAndADropTargetIsGreen)
{
    list.AddDeviceToList(Device("Old", 50, false));
    auto target = Device("Target", 200, false);
    list.AddDeviceToList(target);
    QImage image = Draw("grey");
    EXPECT_GT(Count(image, Cell(0, 1), qRgb(0x88, 0x88, 0x88)), 0) << "text of a model below 100";
    EXPECT_EQ(Count(image, Cell(1, 1), qRgb(0x88, 0x88, 0x88)), 0);

    list.dropHighlightBrevant = target.get();
    list.InvalidateAllCells();
    image = Draw("drop-target");
    const QRect row = Cell(1, 3);
    // More than half the cell must be highlight: a cell 100 pixels wide holds 1800 pixels, so at
    // least 901 have to match.
    EXPECT_GT(Count(image, row, qRgb(0x88, 0xFF, 0x88)), row.width() * row.height() / 2);
    EXPECT_EQ(Count(image, Cell(0, 3), qRgb(0x88, 0xFF, 0x88)), 0);
}

} // namespace
