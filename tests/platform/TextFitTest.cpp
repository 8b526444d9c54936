// Controls placed at design sizes made for a narrower font: a text wider than its control makes the
// control grow, and what stands beside it moves as far as it must.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/Anchors.h"
#include "platform/ListBox.h"
#include "platform/TextFit.h"

namespace {

using platform::Anchors;
using platform::TextFit;

// A window of fixed size with a label of design width 40 at x 20 and a field beside it at x 64.
struct Row {
    // Label and field share a row, while the button stands lower at y 60, out of the label's way.
    // The window is their parent and deletes them.
    Row()
    {
        window.setFixedSize(300, 100);
        label = new QLabel(QStringLiteral("Set Time & Date:"), &window);
        label->setGeometry(20, 10, 40, 20);
        field = new QLineEdit(&window);
        field->setGeometry(64, 10, 200, 20);
        below = new QPushButton(QStringLiteral("OK"), &window);
        below->setGeometry(64, 60, 80, 20);
    }
    // Measured with the label's own font, since the width of the text differs from one system to
    // another and no fixed number would hold.
    int TextWidth() const { return QFontMetrics(label->font()).horizontalAdvance(label->text()); }
    QWidget window;
    QLabel *label;
    QLineEdit *field;
    QPushButton *below;
};

TEST(TextFitTest, AShownLabelGrowsToItsTextAndTheControlBesideItMovesKeepingItsGap)
{
    Row row;
    ASSERT_GT(row.TextWidth(), 40) << "the test needs a text wider than its design width";
    row.window.show();
    EXPECT_GE(row.label->width(), row.TextWidth());
    EXPECT_EQ(row.label->x(), 20);
    // QRect's right() is the last pixel inside, x + width - 1, hence the + 1. The design's gap is
    // 64 - (20 + 40) = 4.
    EXPECT_EQ(row.field->x(), row.label->geometry().right() + 1 + 4) << "the design's gap of 4 is kept";
    EXPECT_EQ(row.field->width(), 200);
    EXPECT_EQ(row.below->geometry(), QRect(64, 60, 80, 20)) << "another row does not move";
    // The field now ends past the window's fixed width: the window widens to hold it.
    EXPECT_GE(row.window.width(), row.field->geometry().right() + 1);
    // Equal limits show that the window is still of fixed size after it has grown.
    EXPECT_EQ(row.window.minimumWidth(), row.window.maximumWidth());
}

TEST(TextFitTest, AFieldStretchedBetweenBothEdgesKeepsItsRightEdge)
{
    Row row;
    // Set before the window is shown, because the fitting is seen to happen on showing.
    Anchors::Lock(row.field, Anchors::Left | Anchors::Top | Anchors::Right);
    row.window.show();
    // The field's last pixel was 64 + 200 - 1 = 263. Its left edge moves with the label while this
    // one stays, so the field gets narrower.
    EXPECT_EQ(row.field->geometry().right(), 263);
    EXPECT_EQ(row.field->x(), row.label->geometry().right() + 1 + 4);
    // Nothing reaches past the window's edge in this case, so it has no need to widen.
    EXPECT_EQ(row.window.width(), 300);
}

TEST(TextFitTest, ARightAlignedLabelGrowsLeftIntoFreeRoom)
{
    Row row;
    // The label now covers 120 to 159 and has free room on its left. The field at 164 keeps the
    // gap of 4.
    row.label->move(120, 10);
    row.field->move(164, 10);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.window.show();
    EXPECT_EQ(row.label->geometry().right(), 159) << "the label's right edge stays where it was";
    EXPECT_GE(row.label->width(), row.TextWidth());
    EXPECT_EQ(row.field->x(), 164);
}

TEST(TextFitTest, ALabelThatFitsAndAWrappedLabelAreLeftAlone)
{
    Row row;
    // Short enough for 40 pixels, so neither the label nor the field beside it may move.
    row.label->setText(QStringLiteral("A"));
    auto *wrapped = new QLabel(QStringLiteral("Several words that wrap onto more lines"), &row.window);
    // A wrapped label can break its text into lines, so a text longer than its width is no reason
    // to widen it.
    wrapped->setWordWrap(true);
    wrapped->setGeometry(20, 40, 60, 20);
    row.window.show();
    EXPECT_EQ(row.label->geometry(), QRect(20, 10, 40, 20));
    EXPECT_EQ(row.field->geometry(), QRect(64, 10, 200, 20));
    EXPECT_EQ(wrapped->geometry(), QRect(20, 40, 60, 20));
}

TEST(TextFitTest, AButtonAndACheckBoxGrowToTheirTexts)
{
    QWidget window;
    window.resize(400, 100);
    auto *button = new QPushButton(QStringLiteral("Clear Message Indicator"), &window);
    button->setGeometry(10, 10, 60, 20);
    auto *check = new QCheckBox(QStringLiteral("Indicator Events"), &window);
    check->setGeometry(10, 40, 30, 20);
    window.show();
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()));
    // The size hint counts the box and its spacing as well as the text, so it asks for more than
    // the text's width alone.
    EXPECT_GE(check->width(), check->sizeHint().width());
}

TEST(TextFitTest, AnEmptyLabelGivenALongTextWhileShownGrows)
{
    Row row;
    row.label->setText(QString());
    row.window.show();
    // An empty text needs no room, so the label keeps its design width until it is given one.
    EXPECT_EQ(row.label->width(), 40);
    row.label->setText(QStringLiteral("Station: Playback 12"));
    // The label asks its parent, which has no layout, to lay it out.
    QCoreApplication::sendPostedEvents(&row.window, QEvent::LayoutRequest);
    // The posted request was delivered by hand above, as no event loop runs here: the growth has
    // taken place by this line.
    EXPECT_GE(row.label->width(), QFontMetrics(row.label->font()).horizontalAdvance(row.label->text()));
    EXPECT_GT(row.field->x(), row.label->geometry().right());
}

TEST(TextFitTest, AListIsAsWideAsItsHeadingsAndAFixedColumnAsWideAsItsHeading)
{
    QWidget window;
    window.resize(400, 200);
    auto *list = new platform::ListBox(&window);
    list->setGeometry(10, 10, 40, 100);
    list->SetColumnCount(2);
    // The first column is fixed at 8, far too narrow for "Priority", and the list itself is only
    // 40 wide, so both must give way to the headings.
    list->SetColumnWidths(QStringLiteral("8,*"));
    list->SetHasHeading(true);
    list->SetHeading(0, QStringLiteral("Priority"));
    list->SetHeading(1, QStringLiteral("sACN Universes"));
    window.show();
    EXPECT_GE(list->ColumnWidth(0), list->HeadingWidth(0));
    // Shows that the heading really is wider than the 8 asked for: otherwise the check on column 0
    // would pass without any fitting.
    EXPECT_GT(list->HeadingWidth(0), 8);
    EXPECT_GE(list->ColumnWidth(1), list->HeadingWidth(1));
}

} // namespace
