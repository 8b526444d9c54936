/*
 * Checks how the command field turns a device's context into header texts, and how it paints the
 * header, caret, responses and footer. The header texts are tested without a window or device, by
 * passing a context straight to ContextTexts. The drawing tests set up a device, render a field
 * that points at it, and probe the resulting image at fixed pixel positions or count colours
 * inside a rectangle. Changes to the device or field must come before the render they are meant to
 * affect, because an image already taken does not follow them.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "IdentitySetup.h"
#include "Pixels.h"
#include "TestOutput.h"
#include "WaitUntil.h"
#include "app/QVCommandField.h"
#include "device/Brevant.h"

namespace {

using Pixels::Count;
using Pixels::Rgb;

// Pixels of area whose colour is mostly the given one: text is drawn smoothed, so only its core
// pixels are exactly the colour.
int CountLike(const QImage &image, const QRect &area, bool red, bool green, bool blue)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            auto high = [](int v) { return v > 150; };
            auto low = [](int v) { return v < 80; };
            // A channel from 80 to 150 is neither high nor low, so blended edge pixels drop out
            // whichever colour is asked for. For red, (200, 40, 40) counts and (200, 100, 40) does
            // not. The bool adds 1 or 0.
            n += (red ? high(qRed(c)) : low(qRed(c))) && (green ? high(qGreen(c)) : low(qGreen(c)))
                 && (blue ? high(qBlue(c)) : low(qBlue(c)));
        }
    return n;
}

// The rightmost column of area with a pixel of colour, or -1.
int Rightmost(const QImage &image, const QRect &area, QRgb colour)
{
    // Columns are scanned from the right, so the first match is the answer. The mask drops alpha,
    // which lets a caller pass a colour with or without it.
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.valid(x, y) && Rgb(image, x, y) == (colour & 0xFFFFFF))
                return x;
    return -1;
}

class CommandFieldDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        device = Brevant::MakeShared();
        field.resize(W, H);
        // The field gets a plain pointer while the fixture holds the shared one. Members are
        // destroyed in reverse order of declaration, so keeping device declared above field means
        // the pointer stays valid until the field is gone.
        field.device = device.get();
    }
    QImage Draw(const char *name)
    {
        const QString folder = TestOutputFolder(QStringLiteral("command-field"));
        const QString file = folder + "/" + name + ".png";
        EXPECT_TRUE(field.Render().save(file));
        // The picture is read back from the saved PNG, so the checks see the same image that is
        // left in the folder for a person to look at. RGB32 gives each pixel the same layout
        // whatever format the file was loaded in.
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    static constexpr int W = 900;
    static constexpr int H = 200;
    std::shared_ptr<Brevant> device;
    QVCommandField field;
};

TEST(CommandFieldHeader, TheContextsTexts)
{
    // One row of the table: set changes a default context, and check looks at the texts made from
    // it. The name appears in failure messages.
    struct Case {
        const char *name;
        std::function<void(Brevant::CmdContext &)> set;
        std::function<void(const QVCommandField::HeaderTexts &)> check;
    };
    using T = QVCommandField::HeaderTexts;
    const Case cases[] = {
        {"all zero", [](Brevant::CmdContext &) {},
         [](const T &t) {
             // Playback is stored from 0 and shown from 1, so 0 reads "1" and 255 reads "256"
             // without wrapping. Page is shown as stored, and 0 is a real page; only the -1 in the
             // last case gives the placeholder.
             EXPECT_EQ(t.playback, "1");
             EXPECT_TRUE(t.noTime);
             EXPECT_TRUE(t.noTarget);
             EXPECT_TRUE(t.noStack);
             EXPECT_TRUE(t.noZone);
             EXPECT_EQ(t.station, " @ 0");
             EXPECT_FALSE(t.noStation);
             EXPECT_EQ(t.page, "0");
             EXPECT_FALSE(t.noPage);
         }},
        {"playback 2", [](Brevant::CmdContext &c) { c.playback = 2; },
         [](const T &t) {
             EXPECT_EQ(t.playback, "3");
             EXPECT_EQ(t.colour, QColor(0xFF40F2));
         }},
        {"playback 255", [](Brevant::CmdContext &c) { c.playback = 255; },
         [](const T &t) {
             EXPECT_EQ(t.playback, "256");
             EXPECT_EQ(t.colour, QColor(0x888888));
         }},
        {"channels", [](Brevant::CmdContext &c) { c.targetType = 1; c.selectBuf[0] = char(0xE8); },
         [](const T &t) { EXPECT_EQ(t.target, "Channel 1-3, 5"); }},
        {"stations from 0", [](Brevant::CmdContext &c) { c.targetType = 9; c.selectBuf[0] = char(0x80); },
         [](const T &t) { EXPECT_EQ(t.target, "Station 0"); }},
        {"starred channels", [](Brevant::CmdContext &c) { c.targetType = 7; c.selectBuf[0] = char(0xC0); },
         [](const T &t) { EXPECT_EQ(t.target, "Channel* 1-2"); }},
        {"no channel", [](Brevant::CmdContext &c) { c.targetType = 1; },
         [](const T &t) {
             EXPECT_EQ(t.target, "Channel ");
             EXPECT_FALSE(t.noTarget);
         }},
        {"type 0", [](Brevant::CmdContext &c) { c.selectBuf[0] = char(0xFF); },
         [](const T &t) { EXPECT_TRUE(t.noTarget); }},
        {"unknown type", [](Brevant::CmdContext &c) { c.targetType = 50; c.selectBuf[0] = char(0x80); },
         [](const T &t) { EXPECT_EQ(t.target, "? 1"); }},
        {"default station", [](Brevant::CmdContext &c) { c.stationBuf[0] = char(0x80); c.stationAt = -1; },
         [](const T &t) { EXPECT_TRUE(t.noStation); }},
        {"station at 2", [](Brevant::CmdContext &c) { c.stationBuf[0] = char(0x80); c.stationAt = 2; },
         [](const T &t) {
             EXPECT_EQ(t.station, "0 @ 2");
             EXPECT_FALSE(t.noStation);
         }},
        {"fades 3", [](Brevant::CmdContext &c) { c.upTime = 3; c.downTime = 3; },
         [](const T &t) {
             EXPECT_EQ(t.time, "3");
             EXPECT_FALSE(t.noTime);
         }},
        {"names", [](Brevant::CmdContext &c) { c.setStackName("Main"); c.setZoneName("Stage"); c.page = -1; },
         [](const T &t) {
             EXPECT_EQ(t.stack, "Main");
             EXPECT_EQ(t.zone, "Stage");
             EXPECT_TRUE(t.noPage);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case keeps one case's settings from reaching the next.
        Brevant::CmdContext context;
        c.set(context);
        c.check(QVCommandField::ContextTexts(context));
    }
}

TEST_F(CommandFieldDrawing, FrameHeaderColoursAndPlaceholders)
{
    SetUpContext(*device).playback = 2;
    SetUpContext(*device).targetType = 1;
    SetUpContext(*device).selectBuf[0] = char(0xE8);
    const QImage image = Draw("header-playback-3");
    // The frame is three nested one-pixel rings, grey, light and dark, so the content starts at 3.
    // That is why the header rectangles begin at (3, 3) and are W - 6 wide.
    EXPECT_EQ(Rgb(image, 0, 0), 0x888888u);
    EXPECT_EQ(Rgb(image, W - 1, H - 1), 0x888888u);
    EXPECT_EQ(Rgb(image, 1, 1), 0xEEEEEEu);
    EXPECT_EQ(Rgb(image, 2, 2), 0x222222u);
    const QRect header(3, 3, W - 6, 18);
    EXPECT_GT(Count(image, header, 0xFF40F2), 10) << "bold values in playback 3's colour";
    EXPECT_GT(Count(image, header, 0x666666), 3) << "italic placeholders";
    // The separator under the header, 20 pixels into the inner area.
    EXPECT_EQ(Rgb(image, 3, 23), 0x888888u);
    EXPECT_EQ(Rgb(image, W - 4, 23), 0x888888u);
}

// How long a repaint with thousands of target items takes is the CommandFieldRepaint benchmark's.
TEST_F(CommandFieldDrawing, AWideTargetIsCutSoTheHeaderStaysInside)
{
    SetUpContext(*device).targetType = 1;
    // 0xAA is 1010 1010: no two set bits are neighbours, so nothing can be joined into a range and
    // each byte adds four separate items. This makes the target text about as long as it can get.
    SetUpContext(*device).selectBuf = QByteArray(Brevant::CmdContext::kSelectSize, char(0xAA)); // 8,192 items
    SetUpContext(*device).playback = 2;
    const QImage image = Draw("header-wide-target");
    const QRect header(3, 3, W - 6, 18);
    // The page's value is the last thing drawn: it still lands inside, near the right end.
    const int right = Rightmost(image, header, 0xFF40F2);
    // Rightmost gives -1 when the colour is missing, so this also fails if no value was drawn.
    EXPECT_GT(right, W / 2);
    EXPECT_LT(right, W - 3);
    EXPECT_GT(Count(image, QRect(W / 2, 3, W / 2 - 3, 18), 0x888888), 10) << "the later labels are drawn";
}

// A field narrower than the header at its full size: the gaps narrow and the text gets smaller,
// so the page's value, the last thing drawn, still lands inside.
TEST_F(CommandFieldDrawing, AHeaderWiderThanANarrowFieldShrinksToStayInside)
{
    SetUpContext(*device).playback = 2;
    SetUpContext(*device).page = 3;
    constexpr int narrow = 560;
    field.resize(narrow, H);
    const QImage image = Draw("header-narrow");
    const QRect header(3, 3, narrow - 6, 18);
    const int right = Rightmost(image, header, 0xFF40F2);
    EXPECT_GT(right, narrow / 2) << "the later values are drawn";
    EXPECT_LT(right, narrow - 3);
}

TEST_F(CommandFieldDrawing, CaretStylesAndPosition)
{
    // Unfocused: a steady outline 8 wide from x 8 of the lines area (11 in the control).
    const int base = H - 29; // record 0's baseline with the footer shown
    QImage image = Draw("caret-unfocused");
    const QRect caretRows(0, base - 14, W, 18);
    // The caret covers columns 11 to 18, and the last one is 11 + 8 - 1, hence the 7.
    EXPECT_EQ(Rightmost(image, caretRows, 0xFFFF00), 11 + 7);
    EXPECT_GT(Count(image, QRect(11, base - 14, 1, 18), 0xFFFF00), 5);
    // These columns and rows lie within the outline, clear of its edges, so a filled caret would
    // be caught here.
    EXPECT_EQ(Count(image, QRect(13, base - 5, 4, 3), 0xFFFF00), 0) << "hollow";

    // The focused caret is filled after a key and stands after the text.
    QTest::keyClicks(&field, "GO");
    field.show();
    field.activateWindow();
    field.setFocus();
    // The window system grants focus some time after the request, so the test waits for it;
    // without focus the caret would still be drawn as an outline.
    ASSERT_TRUE(waitUntil([&] { return field.HasFocus(); }));
    QTest::keyClick(&field, Qt::Key_Right); // beeps; the caret shows at once
    EXPECT_EQ(field.CaratPosition(), 2);
    image = Draw("caret-filled");
    // An outline of 8 by about 14 covers some 40 pixels; the block more than 80.
    EXPECT_GT(CountLike(image, QRect(0, base - 14, W, 18), true, true, false), 80) << "a solid block";
    EXPECT_GT(Rightmost(image, QRect(0, base - 14, W, 18), 0xFFFF00), 11 + 8) << "after the text";
}

TEST_F(CommandFieldDrawing, ResponsesInGreyOrRed)
{
    struct Case {
        const char *response;
        bool red;
    };
    SetUpIdentity(device).ipAddress = QStringLiteral("192.0.2.77"); // answered at once with 110, never sent
    SetUpIdentity(device).model = -1;
    // The cases pin down the match: "error" counts anywhere in the text and in any mix of case,
    // while "Err" alone is too short.
    for (const Case &c : {Case{"OK", false}, Case{"errors found", true}, Case{"ERRor", true}, Case{"Err", false}}) {
        SCOPED_TRACE(c.response);
        QVCommandField f;
        f.resize(W, H);
        // A response comes to the line by its sequence: give the line one by sending it to no device.
        f.device = device.get();
        QTest::keyClicks(&f, "X");
        QTest::keyClick(&f, Qt::Key_Return);
        // Each case has a new field, so the line just sent has sequence 1.
        f.TakeResponse(1, RequestOutcome::Answer(c.response));
        // The colour says nothing unless the line really holds this response, so the case stops
        // here if it does not.
        ASSERT_EQ(f.Line(1).response, c.response);
        const QImage image = f.Render();
        // The area starts below the header separator at row 23, which keeps header colours out of
        // the count.
        const int red = CountLike(image, QRect(3, 25, W - 6, H - 28), true, false, false);
        if (c.red)
            EXPECT_GT(red, 5);
        else
            EXPECT_EQ(red, 0);
    }
}

TEST_F(CommandFieldDrawing, WithoutTheHelperTheLinesSitLowerAndNoFooterIsDrawn)
{
    QTest::keyClicks(&field, "Cue");
    QImage image = Draw("footer-shown");
    EXPECT_EQ(Rgb(image, 10, H - 23), 0x888888u) << "the separator above the footer";
    EXPECT_GT(Count(image, QRect(3, H - 22, W - 6, 19), 0x444444), 20) << "the footer's boxes";
    // The flag is picked up by the next render, with no other call needed.
    field.showKelscriptHelper = false;
    image = Draw("footer-hidden");
    EXPECT_NE(Rgb(image, 10, H - 23), 0x888888u);
    EXPECT_EQ(Count(image, QRect(3, H - 22, W - 6, 19), 0x444444), 0);
    // Hiding the footer moves the baseline from H - 29 to H - 9, 20 pixels down. The typed text's
    // green pixels now fall in the rows where the footer's boxes were, which is why something had
    // to be typed first.
    EXPECT_GT(CountLike(image, QRect(3, H - 22, W - 6, 19), false, true, false), 5) << "record 0 moved down to H - 9";
}

} // namespace
