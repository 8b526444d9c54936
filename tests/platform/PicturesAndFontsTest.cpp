/*
 * Checks pictures, colours, fonts and canvas hooks by asking for a result and comparing it with
 * sizes, pixels, counts or recorded events worked out beforehand. Pictures are registered by name
 * with a function that makes them, and looked up later through the same static class. No
 * registration is taken back, so the tests use their own Test_ names to keep clear of one another
 * and of the shipped pictures. The drawing tests read single pixels at places chosen to lie well
 * inside or outside a shape. The canvas tests build real widgets in a window, and where focus or
 * activation is involved they wait for it before looking at the events.
 */
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/LcdFont.h"
#include "platform/Pictures.h"
#include "platform/WindowControls.h"

using namespace platform;

TEST(Pictures, ANamedPictureIsMadeOnceAndKept)
{
    // The maker keeps a reference to this local, so it has to run before the test ends; the
    // lookups below see to that.
    int made = 0;
    Pictures::Register(QStringLiteral("Test_Once"), [&made] {
        ++made;
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    // Both results are bound by reference, so that comparing addresses below can tell the kept
    // picture from an equal copy.
    const QImage &first = Pictures::Named(QStringLiteral("Test_Once"));
    const QImage &second = Pictures::Named(QStringLiteral("Test_Once"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.size(), QSize(3, 2));
    // An unknown name gives a null image, not a failure. Exists is asked after that lookup, so it
    // also shows that a failed lookup leaves no entry behind.
    EXPECT_TRUE(Pictures::Named(QStringLiteral("No_Such_Picture")).isNull());
    EXPECT_FALSE(Pictures::Exists(QStringLiteral("No_Such_Picture")));
}

namespace {
// The width tells the registrations apart: 1 for the first one, 2 for the replacing table and 3
// for the keeping table.
QImage Filled(int width, QColor colour)
{
    QImage image(width, 1, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}
} // namespace

TEST(Pictures, ATableTakesOverANameNotYetMadeOrGivesWayToItAsItSays)
{
    Pictures::Register(QStringLiteral("Test_Table_Replaced"), [] { return Filled(1, Qt::red); });
    Pictures::Register(QStringLiteral("Test_Table_Kept"), [] { return Filled(1, Qt::red); });
    Pictures::Register(QStringLiteral("Test_Table_Made"), [] { return Filled(1, Qt::red); });
    // Looked up before the tables come in, so this picture is already made when the replacing
    // table names it again.
    ASSERT_EQ(Pictures::Named(QStringLiteral("Test_Table_Made")).width(), 1);

    // One name registered but not made, one already made and one not known before: the three
    // states a table can meet.
    const Pictures::Listed replacing[] = {{"Test_Table_Replaced", [] { return Filled(2, Qt::green); }},
                                          {"Test_Table_Made", [] { return Filled(2, Qt::green); }},
                                          {"Test_Table_New", [] { return Filled(2, Qt::green); }}};
    Pictures::Register(replacing);
    const Pictures::Listed keeping[] = {{"Test_Table_Kept", [] { return Filled(3, Qt::blue); }},
                                        {"Test_Table_New_Kept", [] { return Filled(3, Qt::blue); }}};
    // With Keep an earlier registration wins even though its picture has not been made; without
    // it, as above, the table's maker takes over.
    Pictures::Register(keeping, Pictures::Existing::Keep);

    EXPECT_EQ(Pictures::Named(QStringLiteral("Test_Table_Replaced")).width(), 2);
    // A picture already made stays what it is, whatever a table says later.
    EXPECT_EQ(Pictures::Named(QStringLiteral("Test_Table_Made")).width(), 1);
    EXPECT_EQ(Pictures::Named(QStringLiteral("Test_Table_New")).width(), 2);
    // Width 1 and not 3: the table gave way. The name below had no earlier registration, so there
    // the table's maker is used.
    EXPECT_EQ(Pictures::Named(QStringLiteral("Test_Table_Kept")).width(), 1);
    EXPECT_EQ(Pictures::Named(QStringLiteral("Test_Table_New_Kept")).width(), 3);
}

// The expected tile comes from SignTile with the same shape, so this checks that colour, sign and
// shape reach it from the table, not how a tile looks.
TEST(Pictures, ATableOfLetteredTilesMakesEachTileInTheTablesShape)
{
    const Pictures::SignTileRow tiles[] = {{"Test_Tile_Arrow", QColor(0x3A, 0x6E, 0xA5), "\u2192"},
                                           {"Test_Tile_A", QColor(0x2E, 0x8B, 0x57), "A"}};
    const Pictures::TileShape shape{.side = 20, .inset = 1, .radius = 4, .fontPixels = 12};
    Pictures::Register(tiles, shape);
    for (const Pictures::SignTileRow &tile : tiles) {
        SCOPED_TRACE(tile.name);
        // The sign is read as UTF-8 because the arrow takes three bytes there; as Latin-1 it would
        // become three separate letters. The names are plain ASCII, so Latin-1 does for them.
        const QImage expected = Pictures::SignTile(tile.colour, QString::fromUtf8(tile.sign), shape);
        EXPECT_EQ(Pictures::Named(QString::fromLatin1(tile.name)), expected);
    }
}

TEST(Pictures, TheShippedPicturesExistInTheirSizes)
{
    // A sheet is 32 cells wide and 8 high: 32 * 5 = 160 by 8 * 8 = 64. The two larger sheets are
    // the same grid at scales 2 and 3.
    EXPECT_EQ(Pictures::Named(QStringLiteral("LCD_5x8")).size(), QSize(160, 64));
    EXPECT_EQ(Pictures::Named(QStringLiteral("LCD_10x16")).size(), QSize(320, 128));
    EXPECT_EQ(Pictures::Named(QStringLiteral("LCD_15x24")).size(), QSize(480, 192));
    EXPECT_FALSE(Pictures::Named(QStringLiteral("List_Control_Sprite")).isNull());
}

TEST(Pictures, ButtonSpritesStackTheirNormalPressedAndDisabledLooks)
{
    // The size is that of a single look; the picture holds three of them one below the other, so a
    // look of 26 by 21 needs a picture of 26 by 63.
    struct Sprite {
        const char *name;
        QSize look;
    };
    const Sprite sprites[] = {{"List_Add_Sprite", {26, 21}},    {"List_Remove_Sprite", {26, 21}},
                              {"List_Settings_Sprite", {26, 21}}, {"Row_Add_Sprite", {16, 16}},
                              {"Row_Delete_Sprite", {16, 16}}};
    for (const Sprite &sprite : sprites) {
        SCOPED_TRACE(sprite.name);
        const QImage &picture = Pictures::Named(QString::fromLatin1(sprite.name));
        // Asserted, because a copy reaching past the picture's edge would be filled with clear
        // pixels and the comparisons below would then mean little.
        ASSERT_EQ(picture.size(), QSize(sprite.look.width(), sprite.look.height() * 3));
        // Cuts out one look by its place from the top: 0 normal, 1 pressed, 2 disabled. In a
        // picture with looks 21 high, look 2 starts at row 42.
        const auto look = [&](int index) {
            return picture.copy(0, index * sprite.look.height(), sprite.look.width(), sprite.look.height());
        };
        // Three different looks, each with a mark on it.
        EXPECT_NE(look(0), look(1));
        EXPECT_NE(look(0), look(2));
        EXPECT_NE(look(1), look(2));
        // Pressed is darker than normal over the whole look.
        const QImage normalLook = look(0);
        const QImage pressedLook = look(1);
        // Brightness is weighted by opacity, so a clear pixel adds nothing whatever colour is
        // stored in it, while an opaque white one adds 255 * 255 = 65025.
        qint64 normal = 0, pressed = 0;
        for (int y = 0; y < sprite.look.height(); ++y)
            for (int x = 0; x < sprite.look.width(); ++x) {
                normal += normalLook.pixelColor(x, y).value() * normalLook.pixelColor(x, y).alpha();
                pressed += pressedLook.pixelColor(x, y).value() * pressedLook.pixelColor(x, y).alpha();
            }
        EXPECT_LT(pressed, normal);
    }
    // The add and delete signs are told apart.
    EXPECT_NE(Pictures::Named(QStringLiteral("Row_Add_Sprite")), Pictures::Named(QStringLiteral("Row_Delete_Sprite")));
}

TEST(Pictures, LcdSheetsDrawTheSameDotsAtEveryScaleAndLeaveTheRestClear)
{
    // "A" (code 65): cell column 1, row 2.
    const std::array<uint8_t, 5> a = LcdFont::Columns(65);
    for (int scale = 1; scale <= 3; ++scale) {
        const QImage &sheet = Pictures::Named(scale == 1 ? QStringLiteral("LCD_5x8")
                                              : scale == 2 ? QStringLiteral("LCD_10x16")
                                                           : QStringLiteral("LCD_15x24"));
        // The top left pixel of the cell for code 65, which is 2 * 32 + 1. At scale 3 that is 15,
        // 48.
        const int left = 1 * 5 * scale, top = 2 * 8 * scale;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 8; ++y) {
                // A column is one byte with its lowest bit as the top dot. A dot becomes a block
                // of scale by scale pixels, all of them opaque or all clear.
                const bool dot = a[size_t(x)] & (1 << y);
                for (int sx = 0; sx < scale; ++sx)
                    for (int sy = 0; sy < scale; ++sy)
                        ASSERT_EQ(qAlpha(sheet.pixel(left + x * scale + sx, top + y * scale + sy)), dot ? 255 : 0)
                            << "scale " << scale << " dot " << x << "," << y;
            }
    }
    // The space has no dots at all.
    for (uint8_t column : LcdFont::Columns(32))
        EXPECT_EQ(column, 0);
}

// The mask works inversely: opacity is 255 less the grey level. White gives 0, 0x44 (68) gives
// 187, 0x22 (34) gives 221 and black gives 255.
TEST(Pictures, AGreyMaskGivesOpacityByItsLevel)
{
    QImage colour(4, 1, QImage::Format_RGB32);
    colour.fill(QColor(10, 20, 30));
    // The one white pixel of the colour picture, placed under a black mask so that the mask alone
    // would leave it opaque.
    colour.setPixel(3, 0, qRgb(255, 255, 255));
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(0xFF, 0xFF, 0xFF));
    mask.setPixel(1, 0, qRgb(0x44, 0x44, 0x44));
    mask.setPixel(2, 0, qRgb(0x22, 0x22, 0x22));
    mask.setPixel(3, 0, qRgb(0, 0, 0));
    const QImage masked = Pictures::WithGreyMask(colour, mask);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(1, 0)), 187);
    EXPECT_EQ(qAlpha(masked.pixel(2, 0)), 221);
    EXPECT_EQ(qAlpha(masked.pixel(3, 0)), 255);
    // With the last argument set, white in the colour picture turns clear even where the mask says
    // opaque; the same pixel had 255 just above.
    EXPECT_EQ(qAlpha(Pictures::WithGreyMask(colour, mask, true).pixel(3, 0)), 0);
}

TEST(Pictures, ALetteredTileHasItsBodyItsOutlineAndAWhiteSignInside)
{
    struct Case {
        Pictures::TileShape shape;
        const char *sign;
    } cases[] = {
        {{.side = 12, .inset = 0, .radius = 3, .fontPixels = 9, .outlined = false}, "R"},
        {{.side = 16, .inset = 0.5, .radius = 3, .fontPixels = 10, .outlined = true}, "G"},
        {{.side = 32, .inset = 2, .radius = 6, .fontPixels = 15, .outlined = true}, "E"},
        {{.side = 16, .inset = 0.5, .radius = 3, .fontPixels = 10, .outlined = true}, ""},
    };
    const QColor colour(0x3A, 0x78, 0xC8);
    for (const Case &c : cases) {
        const Pictures::TileShape &shape = c.shape;
        const QImage tile = Pictures::SignTile(colour, QString::fromLatin1(c.sign), shape);
        const std::string label = std::to_string(shape.side) + " " + c.sign;
        ASSERT_EQ(tile.size(), QSize(shape.side, shape.side)) << label;
        // A limit and not zero, since smoothing may leave a trace of the body in the corner pixel.
        EXPECT_LT(qAlpha(tile.pixel(0, 0)), 32) << label << ": the rounded corner is all but clear";
        // The body starts at the inset: the outline, when there is one, lies on its edge.
        const int edgeRow = int(std::floor(shape.inset));
        // With an inset of 0.5 the body already covers part of column 0, so a clear margin can be
        // expected just for the case with inset 2.
        if (shape.inset >= 2) {
            EXPECT_EQ(qAlpha(tile.pixel(0, shape.side / 2)), 0) << label << ": the inset is clear";
        }
        // Above the sign, just inside the edge: the body's own colour.
        EXPECT_EQ(tile.pixelColor(shape.side / 2, edgeRow + 1), colour) << label;
        const QColor edge = tile.pixelColor(shape.side / 2, edgeRow);
        if (shape.outlined)
            EXPECT_LT(edge.lightness(), colour.lightness()) << label << ": outlined a shade darker";
        else
            EXPECT_EQ(edge, colour) << label;
        // The body colour has a lightness of (200 + 58) / 2 = 129, far below 230, so neither it
        // nor its darker outline is counted as white.
        int white = 0;
        for (int y = 0; y < shape.side; ++y)
            for (int x = 0; x < shape.side; ++x)
                white += tile.pixelColor(x, y).lightness() > 230;
        if (*c.sign)
            EXPECT_GT(white, 2) << label << ": the sign is drawn in white";
        else
            EXPECT_EQ(white, 0) << label;
    }
}

TEST(Colors, HsvChannelsAreTruncatedNotRounded)
{
    // 5/11 of full value: 115.9 truncates to 0x73 where Qt's own conversion rounds to 0x74.
    EXPECT_EQ(ColorFromHSV(0, 0, 5.0 / 11).red(), 0x73);
    // Pins Qt's own rounding as well, so the difference between the two conversions stays visible:
    // 115.9 becomes 116 there.
    EXPECT_EQ(QColor::fromHsvF(0, 0, 5.0 / 11).red(), 0x74);
    // 0.94 * 255 = 239.7, which truncates to 239.
    EXPECT_EQ(ColorFromHSV(0, 0, 0.94), QColor(239, 239, 239));
    // Hue runs from 0 to 1 for a full turn, and 1 is red again like 0. At 0.25 red is halfway
    // down, 127.5, and truncates to 127.
    struct Case {
        double h, s, v;
        QColor expected;
    } cases[] = {
        {0, 1, 1, QColor(255, 0, 0)},          {0.25, 1, 1, QColor(127, 255, 0)}, {0.5, 0.5, 1, QColor(127, 255, 255)},
        {0.75, 1, 1, QColor(127, 0, 255)},     {1, 1, 1, QColor(255, 0, 0)},     {0, 0, 0, QColor(0, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorFromHSV(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(Fonts, DrawingNamesMapToTheInstalledFaceAndTheirOwnSizes)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    Graphics g(&image);
    for (const char *name : {"System", "SmallSystem", "Lucida Grande", "Geneva", "Arial Bold", "Helvetica Neue"}) {
        g.SetTextFont(QLatin1String(name));
        EXPECT_EQ(g.TextFont(), QStringLiteral("DejaVu Sans")) << name;
        // QFontInfo tells the face the system really chose, not the one asked for, so this needs
        // the DejaVu fonts installed.
        EXPECT_EQ(QFontInfo(g.Font()).family(), QStringLiteral("DejaVu Sans")) << name;
    }
    // The name is found whatever its case, and size 0 stands for the size that belongs to the
    // name, here 11.
    g.SetTextFont(QStringLiteral("smallsystem"));
    g.SetTextSize(0);
    EXPECT_EQ(g.TextSize(), 11);
    g.SetTextFont(QStringLiteral("Arial Bold"));
    EXPECT_TRUE(g.Bold());
    // A name without a mapping is passed on unchanged as the family.
    EXPECT_EQ(Fonts::Lookup(QStringLiteral("Unknown Face")).family, QStringLiteral("Unknown Face"));

    // The console's monospaced face, with every character as wide as the next.
    g.SetTextFont(QStringLiteral("Bitstream Vera Sans Mono"));
    g.SetTextSize(12);
    EXPECT_EQ(QFontInfo(g.Font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(g.TextWidth(QStringLiteral("iiii")), g.TextWidth(QStringLiteral("MMMM")));
}

namespace {
// Writes down the hooks in the order they are called, so a test can check both their order and how
// often they ran.
class HookCanvas : public Canvas {
public:
    using Canvas::Canvas;
    QStringList events;

protected:
    void Open() override { events << QStringLiteral("Open"); }
    void Close() override { events << QStringLiteral("Close"); }
    void GotFocus() override { events << QStringLiteral("GotFocus"); }
    void LostFocus() override { events << QStringLiteral("LostFocus"); }
};
} // namespace

TEST(CanvasHooks, OpenRunsOnceAndCloseWithTheWindowAndFocusIsReported)
{
    QWidget window;
    window.resize(200, 100);
    auto *canvas = new HookCanvas(&window);
    auto *other = new HookCanvas(&window);
    other->move(50, 0);
    // Opens the canvases while the window is still hidden; showing it afterwards must not open
    // them a second time.
    WindowControls::OpenControls(&window);
    EXPECT_EQ(canvas->events, QStringList{QStringLiteral("Open")});
    window.show();
    window.activateWindow();
    // Activation comes from the window system in its own time, and Qt reports focus to a widget
    // just while its window is active.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, 2000));
    EXPECT_EQ(canvas->events, QStringList{QStringLiteral("Open")});

    canvas->setFocus();
    ASSERT_TRUE(waitUntil([&] { return canvas->events.contains(QStringLiteral("GotFocus")); }));
    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return canvas->events.contains(QStringLiteral("LostFocus")); }));
    // The window is on the stack, so closing hides it without deleting it, and the canvas's events
    // can still be read.
    window.close();
    EXPECT_EQ(canvas->events.last(), QStringLiteral("Close"));
    EXPECT_EQ(canvas->events.count(QStringLiteral("Open")), 1);
}

TEST(CanvasHooks, ACanvasOpensAtItsFirstShowWhenNobodyOpenedIt)
{
    QWidget window;
    auto *canvas = new HookCanvas(&window);
    window.show();
    // Read straight after show, with no events processed between: the canvas opens within the
    // call. Hiding and showing again does not repeat it.
    EXPECT_EQ(canvas->events.count(QStringLiteral("Open")), 1);
    window.hide();
    window.show();
    EXPECT_EQ(canvas->events.count(QStringLiteral("Open")), 1);
}
