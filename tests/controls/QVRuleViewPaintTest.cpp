/*
 * Renders rule views into images and checks single pixels, colours within a part's rectangle, and
 * the positions the layout gave the parts. Each test sets the rule and renders before it reads
 * positions or pixels. An image is a snapshot, so a change of enabled state or hover shows only in
 * a new render.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "RuleViewTesting.h"

using namespace ruletest;

namespace {

// Whether any pixel of the rectangle has exactly this colour.
bool Holds(const QImage &image, const QRect &area, QRgb rgb)
{
    // The area is clipped to the image, so a part reaching past the edge is still searched. The
    // mask drops alpha, so the colour passed in must have none.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == rgb)
                return true;
    return false;
}

// Whether the rectangle holds anything but white.
bool Inked(const QImage &image, const QRect &area)
{
    // No clipping is done here: the rectangle must lie inside the image. QRect's bottom and right
    // are inclusive, hence the <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// Narrows the part's numbers to the int that QRect takes.
QRect Area(const QVRulePart &part)
{
    return QRect(int(part.x), int(part.y), int(part.width), int(part.height));
}

} // namespace

TEST(QVRuleViewPaint, FrameFollowsTheEnabledState)
{
    QVRule rule(RuleText("W:101|1", {}, {"T:911|*"}));
    QVRuleView view;
    // Only the width matters; the layout replaces the height. Two lines need 12 + 20 + 6 + 20 + 12
    // = 70 pixels, so row 69 is the bottom edge.
    view.resize(400, 10);
    view.setRule(&rule);
    QImage enabled = view.Render();
    EXPECT_EQ(enabled.pixel(0, 0) & 0xFFFFFF, 0x909090u);
    EXPECT_EQ(enabled.pixel(399, 69) & 0xFFFFFF, 0x909090u);
    EXPECT_EQ(enabled.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    view.setEnabled(false);
    QImage disabled = view.Render();
    EXPECT_EQ(disabled.pixel(0, 0) & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_EQ(disabled.pixel(200, 69) & 0xFFFFFF, 0xC8C8C8u);
}

TEST(QVRuleViewPaint, PartsStandInLinesFromTheCorner)
{
    QVRule rule(RuleText("W:121|5|1", {"A:502|1"}, {"T:911|*"}));
    QVRuleView view;
    view.resize(600, 10);
    view.setRule(&rule);
    view.Render();
    const auto &parts = view.Parts();
    int line = 0;
    int64_t x = 12;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && parts[i]->newLine) {
            ++line;
            x = 12;
        }
        EXPECT_EQ(parts[i]->x, x);
        EXPECT_EQ(parts[i]->y, 12 + 26 * line);
        EXPECT_EQ(parts[i]->height, 20);
        // Widths depend on the font, so they are taken from the parts; only the gap of 8 is fixed.
        // Lines start at y 12, 38 and 64.
        x += parts[i]->width + 8;
    }
    EXPECT_EQ(line, 2);
}

TEST(QVRuleViewPaint, TheErrorMarkerIsDarkRed)
{
    // 910 lacks its playback parameter, so the row breaks off and the marker is the last part.
    QVRule rule(RuleText("W:101|1", {}, {"T:910|12"}));
    QVRuleView view;
    view.resize(600, 10);
    view.setRule(&rule);
    QImage image = view.Render();
    const QVRulePart *marker = view.Parts().last().get();
    ASSERT_EQ(marker->text, "*ERROR*");
    EXPECT_TRUE(Holds(image, Area(*marker), 0xAA0000));
    const QVRulePart *label = view.Parts().first().get();
    EXPECT_FALSE(Holds(image, Area(*label), 0xAA0000));
}

TEST(QVRuleViewPaint, RowButtonsOnlyOnTheHoveredLine)
{
    QVRule rule(RuleText("W:101|1", {"A:502|1"}, {"T:911|*"}));
    QVRuleView view;
    view.resize(600, 10);
    view.setRule(&rule);
    view.Render();
    QList<const QVRulePart *> buttons;
    for (const auto &part : view.Parts())
        if (part->type == QVRulePart::RowButton)
            buttons << part.get();
    // The single action has no delete button.
    ASSERT_EQ(buttons.size(), 6); // AND; delete, AND, OR; More, THEN
    QImage quiet = view.Render();
    for (const QVRulePart *button : buttons)
        EXPECT_FALSE(Inked(quiet, Area(*button))) << button->index;

    // The pointer level with the condition's line, far from its buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 12 + 26 + 5), QPointF(5, 12 + 26 + 5), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the hover is in place for the next render. At y 43 the
    // pointer is within the second line, which spans 38 to 57.
    QApplication::sendEvent(&view, &move);
    QImage hovered = view.Render();
    for (const QVRulePart *button : buttons)
        EXPECT_EQ(Inked(hovered, Area(*button)), button->index == 1) << button->index;
}

TEST(QVRuleViewPaint, AnUnknownStackIsShownInRed)
{
    FakeLists lists;
    lists.stacks = {"Main"};
    QVRule rule(RuleText("W:101|1", {}, {"T:916|4|Main", "T:916|4|Gone"}));
    QVRuleView view;
    view.editorWindow = &lists;
    view.resize(600, 10);
    view.setRule(&rule);
    QImage image = view.Render();
    QList<const QVRulePart *> stacks;
    // Index 2 is the stack name; the menu at index 0 picks the kind of action.
    for (const auto &part : view.Parts())
        if (part->type == QVRulePart::Menu && part->phraseIndex == 2)
            stacks << part.get();
    ASSERT_EQ(stacks.size(), 2);
    auto hueAt = [&](const QVRulePart *part) {
        return image.pixelColor(int(part->x + part->width / 2), int(part->y + 2)).hsvHueF();
    };
    EXPECT_NEAR(hueAt(stacks[0]), 0.3, 0.02); // the action rows' green
    // Hue is a circle, so red may lie just above 0 or just below 1: 0.99 counts as 0.01 away.
    float red = hueAt(stacks[1]);
    EXPECT_LT(std::min(red, 1.0f - red), 0.02f);
}
