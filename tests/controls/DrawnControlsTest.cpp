#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/ButtonSprites.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperSpriteButton.h"

namespace {

const QColor normalColor(0xD0, 0xD0, 0xD0);
const QColor pressedColor(0x40, 0x70, 0xC0);
const QColor disabledColor(0xF0, 0xF0, 0xF0);

// Three frames of a 24 x 20 button: normal, pressed, disabled, each with a dark dot in its middle.
QImage ThreeFrameSprite()
{
    QImage sprite(24, 60, QImage::Format_ARGB32);
    const QColor colors[] = {normalColor, pressedColor, disabledColor};
    for (int frame = 0; frame < 3; ++frame) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                sprite.setPixelColor(x, frame * 20 + y, colors[frame]);
        sprite.setPixelColor(12, frame * 20 + 10, Qt::black);
    }
    return sprite;
}

class SpriteButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        button = new SuperSpriteButton(window.get());
        button->setGeometry(30, 40, 24, 20);
        button->sprite = ThreeFrameSprite();
        window.Show();
    }

    QColor Shown(const QString &name)
    {
        QImage image = button->grab().toImage();
        KeepPicture(image, name);
        return image.pixelColor(3, 3);
    }

    TestWindow window;
    SuperSpriteButton *button = nullptr;
    ScriptedUi &ui = ScriptedUi::Instance();
};

TEST_F(SpriteButtonTest, ClickShowsThePressedFrameAndRaisesActionOnceAtTheRelease)
{
    QSignalSpy action(button, &SuperSpriteButton::Action);
    EXPECT_EQ(Shown(QStringLiteral("sprite-normal")), normalColor);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Shown(QStringLiteral("sprite-pressed")), pressedColor);
    EXPECT_EQ(action.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(Shown(QStringLiteral("sprite-released")), normalColor);
}

TEST_F(SpriteButtonTest, LeavingWhilePressedCancelsTheClick)
{
    QSignalSpy action(button, &SuperSpriteButton::Action);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(button, QPoint(40, 5));
    EXPECT_EQ(Shown(QStringLiteral("sprite-left")), normalColor);
    QTest::mouseMove(button, QPoint(5, 5));
    EXPECT_EQ(Shown(QStringLiteral("sprite-back")), normalColor);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 0);
}

TEST_F(SpriteButtonTest, DisabledShowsTheThirdFrame)
{
    button->setEnabled(false);
    EXPECT_EQ(Shown(QStringLiteral("sprite-disabled")), disabledColor);
}

TEST_F(SpriteButtonTest, MenuPopsUpUnderTheButtonAndReportsTheChoice)
{
    QSignalSpy action(button, &SuperSpriteButton::Action);
    QStringList chosen;
    QObject::connect(button, &SuperSpriteButton::MenuAction, button,
                     [&](const platform::MenuItem &item) { chosen.append(item.name); });
    button->BuildMenu = [] {
        platform::MenuItem menu;
        menu.children = {{QStringLiteral("sync"), QStringLiteral("Synchronise Time")},
                         {QString(), QStringLiteral("-")},
                         {QStringLiteral("ntp"), QStringLiteral("Use NTP")}};
        return std::optional<platform::MenuItem>(menu);
    };
    ui.popupAnswers.enqueue(2);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(ui.CountOf(QStringLiteral("popup")), 1);
    EXPECT_EQ(ui.calls.last().detail, QStringLiteral("Synchronise Time\n-\nUse NTP"));
    EXPECT_EQ(chosen, QStringList({"ntp"}));
    EXPECT_EQ(action.count(), 0);
    EXPECT_EQ(Shown(QStringLiteral("sprite-after-menu")), normalColor);

    // Dismissed: no choice reported.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(action.count(), 0);

    // A disabled row shows as disabled, and choosing it anyway reports nothing.
    button->BuildMenu = [] {
        platform::MenuItem menu;
        platform::MenuItem off(QStringLiteral("off"), QStringLiteral("Rename Zone"));
        off.enabled = false;
        menu.children = {{QStringLiteral("on"), QStringLiteral("Add")}, off};
        return std::optional<platform::MenuItem>(menu);
    };
    ui.popupAnswers.enqueue(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(ui.popups.last().entries.size(), 2);
    EXPECT_TRUE(ui.popups.last().entries[0].enabled);
    EXPECT_FALSE(ui.popups.last().entries[1].enabled);
    EXPECT_EQ(chosen.size(), 1);

    // No menu this time: a plain click.
    button->BuildMenu = [] { return std::optional<platform::MenuItem>(); };
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(action.count(), 1);
}

TEST_F(SpriteButtonTest, DictionaryLeavesTheLookAlone)
{
    auto entries = std::make_shared<core::JsonDictionary>();
    button->dictionary(entries);
    EXPECT_EQ(button->dictionary(), entries);
    EXPECT_EQ(Shown(QStringLiteral("sprite-bound")), normalColor);
}

// The same colour once both are premultiplied, allowing for rounding.
bool SameColor(QRgb drawnPremultiplied, QRgb sprite)
{
    QRgb a = drawnPremultiplied;
    QRgb b = qPremultiply(sprite);
    return std::abs(qAlpha(a) - qAlpha(b)) <= 1 && std::abs(qRed(a) - qRed(b)) <= 1 &&
           std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

class SeparatorTest : public testing::TestWithParam<int> {};

TEST_P(SeparatorTest, EndsAreCopiedAndTheMiddleStretched)
{
    int width = GetParam();
    SuperSeparator separator;
    separator.resize(width, 6);
    QImage drawn = separator.Render();
    ASSERT_EQ(drawn.format(), QImage::Format_ARGB32_Premultiplied);
    KeepPicture(drawn, QStringLiteral("separator-%1").arg(width));
    const QImage &sprite = SuperSeparator::Separator_Sprite();
    ASSERT_GE(sprite.width(), 300);
    ASSERT_EQ(sprite.height(), 2);

    int left = width > 300 ? 150 : width / 2;
    int middle = width > 300 ? width - 300 : 0;
    for (int x = 0; x < width; ++x) {
        int source = x < left ? x : x < left + middle ? 150 : 300 - (width - x);
        for (int y = 0; y < 2; ++y)
            ASSERT_TRUE(SameColor(reinterpret_cast<const QRgb *>(drawn.constScanLine(y))[x], sprite.pixel(source, y))) << "column " << x << " row " << y;
    }
    // Only the top two rows are drawn.
    for (int x = 0; x < width; ++x)
        ASSERT_EQ(qAlpha(drawn.pixel(x, 4)), 0);
    // The line itself is there in the middle, dark above light.
    EXPECT_LT(qGray(drawn.pixel(width / 2, 0)), qGray(drawn.pixel(width / 2, 1)));
    EXPECT_GT(qAlpha(drawn.pixel(width / 2, 0)), 200);
}

INSTANTIATE_TEST_SUITE_P(Widths, SeparatorTest, testing::Values(200, 201, 300, 500));

TEST(SuperPushButtonTest, OpenIsPassedOnOnce)
{
    TestWindow window;
    auto *button = new SuperPushButton(QStringLiteral("Apply"), window.get());
    QSignalSpy open(button, &platform::PushButton::Open);
    window.Show();
    button->hide();
    button->show();
    EXPECT_EQ(open.count(), 1);
}

} // namespace

namespace {

TEST(ButtonSpritesTest, ThreeFramesWithTheGlyphDarkestWhenPressed)
{
    for (ButtonSprites::Glyph glyph :
         {ButtonSprites::Glyph::New, ButtonSprites::Glyph::Delete, ButtonSprites::Glyph::Settings}) {
        QImage sprite = ButtonSprites::Make(glyph, 24, 20);
        ASSERT_EQ(sprite.size(), QSize(24, 60));
        KeepPicture(sprite, QStringLiteral("button-sprite-%1").arg(int(glyph)));
        int glyphGrey[3];
        for (int frame = 0; frame < 3; ++frame) {
            // The darkest pixel of the frame's inside is its glyph.
            int darkest = 255;
            for (int y = 3; y < 17; ++y)
                for (int x = 3; x < 21; ++x)
                    darkest = std::min(darkest, qGray(sprite.pixel(x, frame * 20 + y)));
            glyphGrey[frame] = darkest;
            // The bezel fills the frame's corners' neighbours.
            EXPECT_GT(qAlpha(sprite.pixel(12, frame * 20 + 1)), 200);
        }
        EXPECT_LT(glyphGrey[1], glyphGrey[0]);
        EXPECT_LT(glyphGrey[0], glyphGrey[2]);
        EXPECT_LT(glyphGrey[0], 100);
    }
    // The plus has a vertical arm, the minus does not.
    QImage plus = ButtonSprites::Make(ButtonSprites::Glyph::New, 24, 20);
    QImage minus = ButtonSprites::Make(ButtonSprites::Glyph::Delete, 24, 20);
    EXPECT_LT(qGray(plus.pixel(12, 6)), 100);
    EXPECT_GT(qGray(minus.pixel(12, 6)), 200);
}

} // namespace
