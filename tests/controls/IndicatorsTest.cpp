#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "Pixels.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/FocusRing.h"
#include "controls/HeadingLabel.h"
#include "controls/LCDView.h"
#include "controls/LEDIndicator.h"
#include "controls/ListControlFillerBar.h"
#include "controls/ModifierKeyDetector.h"
#include "controls/RoundedRectLabel.h"
#include "controls/SegmentedBarGraph.h"
#include "platform/LcdFont.h"
#include "platform/WindowControls.h"

namespace {

using Pixels::Rgb;

// Counts the paints the framework really delivers.
template <typename Control>
class Counted : public Control {
public:
    using Control::Control;
    int paints = 0;

protected:
    void Paint(platform::Graphics &g) override
    {
        ++paints;
        Control::Paint(g);
    }
};

} // namespace

// ---------------------------------------------------------------- LED

TEST(LEDIndicator, EveryIndicatorByteDecodesToItsColourAndPattern)
{
    struct Known {
        int byte;
        QRgb color;
        int flash;
    };
    const Known known[] = {
        {0, 0x181818, 0},  {1, 0xFF0022, 0},  {2, 0xFF0022, 3},  {3, 0xFF0022, 1},  {4, 0x00FF44, 0},
        {5, 0xFFFF22, 0},  {8, 0x00FF44, 3},  {10, 0xFFFF22, 3}, {12, 0x00FF44, 1}, {15, 0xFFFF22, 1},
        {16, 0x0066FF, 0}, {17, 0xFF22FF, 0}, {20, 0x22FFFF, 0}, {21, 0xFFFFFF, 0}, {32, 0x0066FF, 3},
        {34, 0xFF22FF, 3}, {40, 0x22FFFF, 3}, {42, 0xFFFFFF, 3}, {48, 0x0066FF, 1}, {51, 0xFF22FF, 1},
        {60, 0x22FFFF, 1}, {63, 0xFFFFFF, 1},
    };
    LEDIndicator led;
    for (int byte = 0; byte < 256; ++byte) {
        QRgb color = 0x804000;
        int flash = 0;
        for (const Known &k : known)
            if (k.byte == byte) {
                color = k.color;
                flash = k.flash;
            }
        led.flashType = 99;
        led.SetFromPCBIndicatorValue(uint8_t(byte), byte % 2 == 0);
        ASSERT_EQ(led.onColor.rgb() & 0xFFFFFF, color) << "byte " << byte;
        ASSERT_EQ(led.flashType, flash) << "byte " << byte;
        ASSERT_EQ(led.offColor, QColor(0x18, 0x18, 0x18)) << "byte " << byte;
    }
}

TEST(LEDIndicator, EachPatternLightsItsStepsThroughTimerAction)
{
    const struct {
        int flashType;
        const char *lit;
    } patterns[] = {{0, "11111111"}, {1, "11110000"}, {2, "11001100"}, {3, "10101010"}, {4, "11111010"}, {7, "11111111"}};
    for (const auto &p : patterns) {
        LEDIndicator led;
        led.onColor = Qt::red;
        led.offColor = Qt::blue;
        led.flashType = uint8_t(p.flashType);
        QString seen;
        for (int step = 0; step < 16; ++step) {
            led.TimerAction(nullptr);
            seen += led.DrawnColor() == QColor(Qt::red) ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(seen, QString::fromLatin1(p.lit).repeated(2)) << "flashType " << p.flashType;
    }
}

TEST(LEDIndicator, RepaintsOnlyWhenTheDrawnColourChanges)
{
    TestWindow window;
    auto *led = new Counted<LEDIndicator>(window.get());
    led->setGeometry(10, 10, 20, 20);
    led->onColor = QColor(0x66, 0x66, 0x66);
    window.Show();
    ASSERT_TRUE(waitUntil([&] { return led->paints > 0; }));
    led->Timer()->stop();
    auto paintsAfter = [&](int steps) {
        EXPECT_TRUE(PostedCallsDone());
        led->paints = 0;
        for (int i = 0; i < steps; ++i)
            led->TimerAction(nullptr);
        EXPECT_TRUE(PostedCallsDone());
        return led->paints;
    };
    EXPECT_EQ(paintsAfter(8), 0) << "steady";
    led->flashType = 3;
    led->offColor = led->onColor;
    EXPECT_EQ(paintsAfter(8), 0) << "on equals off";
    led->offColor = Qt::black;
    EXPECT_GT(paintsAfter(1), 0) << "flashing";
}

TEST(LEDIndicator, OpenTakesOneStepAndStartsA125msTimerThatCloseStops)
{
    QWidget window;
    auto *led = new LEDIndicator(&window);
    led->onColor = Qt::green;
    platform::WindowControls::OpenControls(&window);
    EXPECT_EQ(led->FlashStep(), 1);
    EXPECT_EQ(led->DrawnColor(), QColor(Qt::green));
    ASSERT_NE(led->Timer(), nullptr);
    EXPECT_EQ(led->Timer()->interval(), 125);
    EXPECT_TRUE(led->Timer()->isActive());
    ASSERT_TRUE(waitUntil([&] { return led->FlashStep() == 3; }, 2000));
    window.show();
    window.close();
    EXPECT_FALSE(led->Timer()->isActive());
}

TEST(LEDIndicator, DefaultsDrawABlackDiscWithADarkGreyRim)
{
    LEDIndicator led;
    led.resize(20, 20);
    const QImage image = led.Render();
    KeepPicture(image, QStringLiteral("led-default"));
    EXPECT_EQ(Rgb(image, 10, 10), 0x000000u);
    EXPECT_EQ(image.pixel(10, 10) >> 24, 0xFFu);
    EXPECT_EQ(Rgb(image, 10, 0), 0x333333u);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

// ---------------------------------------------------------------- LCD

TEST(LCDView, CornerFieldsMergeIntoTwoFortyCharacterLines)
{
    const QString spaces40(40, QLatin1Char(' '));
    struct Case {
        QString tl, tr, expectedTop;
    } cases[] = {
        {QStringLiteral("ABCDEF"), QStringLiteral("12345"), QStringLiteral("ABCDEF") + QString(29, QLatin1Char(' ')) + QStringLiteral("12345")},
        {QString(30, QLatin1Char('L')), QString(15, QLatin1Char('R')), QString(25, QLatin1Char('L')) + QString(15, QLatin1Char('R'))},
        {QStringLiteral("left"), QString(45, QLatin1Char('R')), QString(40, QLatin1Char('R'))},
        {QString(), QString(), spaces40},
    };
    for (const Case &c : cases) {
        LCDView lcd;
        lcd.textTL(c.tl);
        lcd.textTR(c.tr);
        EXPECT_EQ(lcd.text(), c.expectedTop + spaces40) << c.tl.toStdString() << "|" << c.tr.toStdString();
    }
    LCDView lcd;
    lcd.textBR(QStringLiteral("end"));
    EXPECT_EQ(lcd.text().mid(40), QString(37, QLatin1Char(' ')) + QStringLiteral("end"));
    lcd.text(QStringLiteral("direct"));
    EXPECT_TRUE(lcd.textBR().isEmpty());
    lcd.textTL(QStringLiteral("only"));
    EXPECT_EQ(lcd.text(), QStringLiteral("only") + QString(36, QLatin1Char(' ')) + spaces40);
}

TEST(LCDView, BacklightLevelsFillTheViewAsTruncatedBlends)
{
    const struct {
        int level;
        QRgb fill;
    } levels[] = {{255, 0xF2FAFF}, {192, 0xD9DFE1}, {128, 0xC0C4C3}, {64, 0xA7A9A5}, {0, 0x8F8F88}};
    for (const auto &l : levels) {
        for (QColor base : {QColor(0xF2, 0xFA, 0xFF), QColor(Qt::black)}) {
            LCDView lcd;
            lcd.resize(100, 40);
            lcd.backlightColor = base;
            lcd.backlight(l.level);
            const QImage image = lcd.Render();
            EXPECT_EQ(Rgb(image, 5, 5), l.fill) << "level " << l.level;
            EXPECT_EQ(Rgb(image, 0, 20), 0x000000u) << "outline";
        }
    }
    LCDView red;
    red.resize(50, 30);
    red.backlightColor = QColor(0xFF, 0x40, 0x40);
    red.backlight(0);
    EXPECT_EQ(Rgb(red.Render(), 5, 5), 0x8F8F88u);
}

TEST(LCDView, GlyphsLandInTheirCellsForEverySize)
{
    const QChar second(QLatin1Char('H'));
    for (int size = 0; size <= 4; ++size) {
        const int w = size == 2 ? 10 : size == 3 ? 15 : 5;
        const int h = size == 2 ? 16 : size == 3 ? 24 : 8;
        const int scale = w / 5;
        LCDView lcd;
        lcd.resize(760, 90);
        lcd.size = size;
        // 'H' in column 2 of the top line and in column 1 of the bottom line.
        QString text(80, QLatin1Char(' '));
        text[1] = second;
        text[40] = second;
        lcd.text(text);
        const QImage image = lcd.Render();
        KeepPicture(image, QStringLiteral("lcd-size-%1").arg(size));
        const std::array<uint8_t, 5> dots = platform::LcdFont::Columns('H');
        const QRgb fill = lcd.FillColor().rgb() & 0xFFFFFF;
        for (const QPoint origin : {QPoint(12 + w + size, 12), QPoint(12, 12 + h + 2 * size)})
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 8; ++y) {
                    const bool dot = dots[size_t(x)] & (1 << y);
                    const QRgb seen = Rgb(image, origin.x() + x * scale, origin.y() + y * scale);
                    ASSERT_EQ(seen != fill, dot) << "size " << size << " dot " << x << "," << y;
                }
        // The first cell is a space: the backlight shows.
        EXPECT_EQ(Rgb(image, 12 + w / 2, 12 + h / 2), fill);
    }
}

TEST(LCDView, Codes228To230DrawTheDevicesLowCells)
{
    const struct {
        int code, cell;
    } pairs[] = {{228, 23}, {229, 24}, {230, 27}};
    for (const auto &p : pairs) {
        LCDView a, b;
        a.resize(100, 40);
        b.resize(100, 40);
        a.text(QString(QChar(p.code)));
        b.text(QString(QChar(p.cell)));
        EXPECT_EQ(a.Render(), b.Render()) << p.code;
    }
    LCDView beyond, empty;
    beyond.resize(100, 40);
    empty.resize(100, 40);
    beyond.text(QString(QChar(0x263A)));
    EXPECT_EQ(beyond.Render(), empty.Render());
}

// ---------------------------------------------------------------- segmented bar

namespace {
struct Meter {
    QWidget window;
    SegmentedBarGraph *bar = new SegmentedBarGraph(&window);
    Meter(int segments = 32)
    {
        bar->setGeometry(0, 0, 133, 18);
        bar->border = true;
        bar->minimum(-15);
        bar->maximum(0);
        bar->onColor = QColor(0x00, 0xFF, 0x44);
        bar->offColor = QColor(0x22, 0x22, 0x22);
        platform::WindowControls::OpenControls(&window);
        bar->segments(segments);
    }
    // Which segments are lit, as 0s and 1s.
    QString Lit()
    {
        const QImage image = bar->Render();
        QString lit;
        for (int i = 0; i < bar->segments(); ++i)
            lit += Rgb(image, 3 + 4 * i + 1, 9) == 0x00FF44 ? QLatin1Char('1') : QLatin1Char('0');
        return lit;
    }
};
} // namespace

TEST(SegmentedBarGraph, SegmentsLightStrictlyAboveTheirUpperEdge)
{
    Meter meter;
    EXPECT_EQ(meter.bar->SegmentWidth(), 3);
    const struct {
        float value;
        int lit;
    } cases[] = {{-15.0f, 0}, {-14.53125f, 0}, {-14.5f, 1}, {-7.5f, 15}, {0.0f, 31}, {0.01f, 32}};
    for (const auto &c : cases) {
        meter.bar->value(c.value);
        EXPECT_EQ(meter.Lit(), QString(c.lit, QLatin1Char('1')) + QString(32 - c.lit, QLatin1Char('0'))) << c.value;
    }
    const QImage image = meter.bar->Render();
    KeepPicture(image, QStringLiteral("bar-timecode"));
    EXPECT_EQ(Rgb(image, 0, 9), 0xAAAAAAu);
    EXPECT_EQ(Rgb(image, 132, 9), 0xAAAAAAu);
    EXPECT_EQ(qAlpha(image.pixel(6, 9)), 0) << "gap between segments";
}

TEST(SegmentedBarGraph, DisabledGreyAndNoSegmentsDrawOnlyTheOutline)
{
    Meter meter;
    meter.bar->value(0);
    meter.bar->setEnabled(false);
    const QImage disabled = meter.bar->Render();
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(Rgb(disabled, 3 + 4 * i, 9), 0xAAAAAAu);
    Meter none(0);
    EXPECT_EQ(none.bar->SegmentWidth(), 0);
    const QImage image = none.bar->Render();
    EXPECT_EQ(Rgb(image, 0, 9), 0xAAAAAAu);
    EXPECT_EQ(qAlpha(image.pixel(10, 9)), 0);
}

// ---------------------------------------------------------------- labels, ring, caption bar

TEST(Labels, HeadingLinesStackUpFromTheBottomWithOnlyTheLastUnderlined)
{
    HeadingLabel label;
    label.resize(88, 27);
    label.label(QStringLiteral("Port\\nDirection"));
    const QImage image = label.Render();
    KeepPicture(image, QStringLiteral("heading-two-lines"));
    auto inkInRow = [&](int y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 128;
        return ink;
    };
    // The underline of the bottom line runs most of the word's width just below its baseline (24).
    int underline = 0;
    for (int y = 24; y < 27; ++y)
        underline = std::max(underline, inkInRow(y));
    EXPECT_GT(underline, 30);
    EXPECT_EQ(qAlpha(image.pixel(0, 26)), 0);

    HeadingLabel empty;
    empty.resize(88, 27);
    const QImage blank = empty.Render();
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 88; ++x)
            ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0);

    HeadingLabel trailing;
    trailing.resize(88, 27);
    trailing.label(QStringLiteral("Port\\n"));
    const QImage noUnderline = trailing.Render();
    int lowest = 0;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 88; ++x)
            if (qAlpha(noUnderline.pixel(x, y)) > 0)
                lowest = y;
    EXPECT_LT(lowest, 22) << "an empty last line leaves the bottom bare";
}

TEST(Labels, RoundedRectLabelKeepsWhiteCornersAndRepaintsOnlyWhenPainted)
{
    RoundedRectLabel label;
    label.resize(200, 43);
    const QImage empty = label.Render();
    EXPECT_EQ(Rgb(empty, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(empty, 100, 5), 0xCCFFCCu);
    EXPECT_EQ(Rgb(empty, 100, 21), 0xCCFFCCu);
    label.label = QStringLiteral("No devices\rfound");
    const QImage text = label.Render();
    KeepPicture(text, QStringLiteral("rounded-label"));
    int ink = 0;
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 200; ++x)
            ink += qGray(text.pixel(x, y)) < 100;
    EXPECT_GT(ink, 20);
}

TEST(Labels, FocusRingIsAThreePixelLightBlueFrame)
{
    FocusRing ring;
    ring.resize(50, 40);
    const QImage image = ring.Render();
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(Rgb(image, d, 20), 0x94C2F3u);
        EXPECT_EQ(Rgb(image, 49 - d, 20), 0x94C2F3u);
        EXPECT_EQ(Rgb(image, 25, 39 - d), 0x94C2F3u);
    }
    EXPECT_EQ(qAlpha(image.pixel(3, 20)), 0);
}

TEST(ListCaptionBar, CaptionsSitTwelvePixelsFromEitherEdgeOverTheSprite)
{
    auto inkColumns = [](const QImage &image) {
        int first = -1, last = -1;
        for (int x = 1; x < image.width() - 1; ++x)
            for (int y = 1; y < image.height() - 1; ++y)
                if (Rgb(image, x, y) == 0x808080 || qGray(image.pixel(x, y)) < 170) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::make_pair(first, last);
    };
    ListControlFillerBar bar;
    bar.resize(200, 21);
    const QImage plain = bar.Render();
    KeepPicture(plain, QStringLiteral("caption-empty"));
    EXPECT_EQ(Rgb(plain, 0, 10), 0x999999u);
    EXPECT_EQ(Rgb(plain, 199, 10), 0x999999u);
    EXPECT_EQ(inkColumns(plain).first, -1);
    bar.Text(QStringLiteral("12 cues"));
    const auto left = inkColumns(bar.Render());
    EXPECT_GE(left.first, 12);
    EXPECT_LE(left.first, 14);
    bar.Text(QString());
    bar.altText(QStringLiteral("512"));
    const QImage right = bar.Render();
    KeepPicture(right, QStringLiteral("caption-alt"));
    const auto alt = inkColumns(right);
    EXPECT_GE(alt.second, 200 - 12 - 3);
    EXPECT_LT(alt.second, 200 - 12);
}

TEST(ListCaptionBar, WritingTheSameTextStillRepaints)
{
    TestWindow window;
    auto *bar = new Counted<ListControlFillerBar>(window.get());
    bar->setGeometry(0, 0, 200, 21);
    window.Show();
    ASSERT_TRUE(waitUntil([&] { return bar->paints > 0; }));
    for (auto write : std::initializer_list<std::function<void()>>{
             [&] { bar->Text(bar->Text()); }, [&] { bar->altText(bar->altText()); }, [&] { bar->Invalidate(true); }}) {
        bar->paints = 0;
        write();
        EXPECT_TRUE(waitUntil([&] { return bar->paints > 0; }, 2000));
    }
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
}

// ---------------------------------------------------------------- modifier key

namespace {
class TickedDetector : public ModifierKeyDetector {
public:
    using ModifierKeyDetector::ModifierKeyDetector;
    void Tick() { Event_Action(); }
};
} // namespace

TEST(ModifierKeyDetector, ReportsOnlyChangesOfTheOptionKey)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    TickedDetector detector;
    QStringList events;
    QObject::connect(&detector, &ModifierKeyDetector::OptionDown, [&] { events << QStringLiteral("down"); });
    QObject::connect(&detector, &ModifierKeyDetector::OptionUp, [&] { events << QStringLiteral("up"); });
    const Qt::KeyboardModifiers script[] = {Qt::AltModifier, Qt::AltModifier, Qt::ShiftModifier,
                                            Qt::ControlModifier | Qt::MetaModifier, Qt::AltModifier | Qt::ShiftModifier,
                                            Qt::NoModifier};
    for (Qt::KeyboardModifiers m : script) {
        ui.modifiers = m;
        detector.Tick();
    }
    ui.modifiers = Qt::NoModifier;
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("up"), QStringLiteral("down"),
                                   QStringLiteral("up")}));
    EXPECT_FALSE(detector.OptionPressed());
}

TEST(ModifierKeyDetector, AKeyHeldAtTheStartIsReportedAtTheFirstTick)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.modifiers = Qt::AltModifier;
    ModifierKeyDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    detector.setInterval(100);
    detector.start();
    EXPECT_TRUE(waitUntil([&] { return down.count() == 1; }, 2000));
    ui.modifiers = Qt::NoModifier;
}
