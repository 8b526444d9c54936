/*
 * Feeds SVG text and image data to DrawSVG and checks the sizes, pixels and errors that come back.
 * The first tests go through MimeDataToSVGPicture, which turns SVG in a data URI into a picture
 * with one bitmap at normal and one at double resolution. Later ones parse a document and draw it
 * several times with renderXML, since a parsed document keeps what it drew: unchanged, it must
 * give the same pixels again, while a changed attribute or an added child must show in the next
 * drawing.
 */
#include "SvgTestSupport.h"

#include <QBuffer>

using svgtest::DataUri;

namespace {

// An empty result means no picture; an SVGException passes through to the calling test.
std::optional<DrawSVG::Picture> Picture(const QString &svg)
{
    return DrawSVG::MimeDataToSVGPicture(DataUri(svg));
}

// Zero means that nothing was thrown, which does not tell whether a picture came back.
int ErrorNumberOf(const QString &data)
{
    try {
        DrawSVG::MimeDataToSVGPicture(data);
    } catch (const DrawSVG::SVGException &e) {
        return e.ErrorNumber;
    }
    return 0;
}

// The header is passed without its comma, which is added here. PNG is lossless, so colours can be
// compared exactly after decoding.
QString PngUri(const QImage &image, const QString &header = QStringLiteral("data:image/png;base64"))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return header + QLatin1Char(',') + QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(DrawSVGDocument, SvgBecomesAPictureWithTwoBitmaps)
{
    auto picture = Picture(QStringLiteral("<svg width='24' height='24'><rect width='24' height='24' fill='red'/></svg>"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 24);
    EXPECT_EQ(picture->Height(), 24);
    ASSERT_EQ(picture->BitmapCount(), 2);
    const QImage &one = picture->Bitmap(0), &two = picture->Bitmap(1);
    EXPECT_EQ(one.size(), QSize(24, 24));
    EXPECT_EQ(two.size(), QSize(48, 48));
    EXPECT_EQ(one.devicePixelRatio(), 1);
    EXPECT_EQ(two.devicePixelRatio(), 2);
    // Twice the pixels at twice the density: both bitmaps have the same physical size.
    EXPECT_EQ(two.dotsPerMeterX(), 2 * one.dotsPerMeterX());
    EXPECT_EQ(two.dotsPerMeterY(), 2 * one.dotsPerMeterY());
    EXPECT_COLOR(one.pixelColor(12, 12), 255, 0, 0);
    EXPECT_COLOR(two.pixelColor(24, 24), 255, 0, 0);
    EXPECT_EQ(picture->BestBitmap(2).size(), QSize(48, 48));
    EXPECT_EQ(picture->Icon().availableSizes().size(), 2);
}

TEST(DrawSVGDocument, HeadersThatMeanSvg)
{
    const QString svg = QStringLiteral("<svg width='8' height='6'/>");
    // Letter case does not matter, and text/xml counts as SVG too. The two bitmaps show that the
    // data was drawn as SVG, since other images give a single one.
    for (const char *header : {"data:image/svg+xml;base64", "DATA:IMAGE/SVG+XML;BASE64", "data:text/xml",
                               "data:image/svg+xml;utf8"}) {
        auto picture = DrawSVG::MimeDataToSVGPicture(DataUri(svg, QLatin1String(header)));
        ASSERT_TRUE(picture) << header;
        EXPECT_EQ(picture->BitmapCount(), 2) << header;
        EXPECT_EQ(picture->Width(), 8) << header;
    }
    // Only the text between the first two commas is decoded.
    auto picture = DrawSVG::MimeDataToSVGPicture(DataUri(svg) + QStringLiteral(",PHN2Zz4="));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Height(), 6);
}

TEST(DrawSVGDocument, OtherImageDataIsDecoded)
{
    QImage red(3, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto picture = DrawSVG::MimeDataToSVGPicture(PngUri(red));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitmapCount(), 1);
    EXPECT_EQ(picture->Bitmap(0).size(), QSize(3, 2));
    EXPECT_COLOR(picture->Bitmap(0).pixelColor(1, 1), 255, 0, 0);
    // Undecodable image data gives an empty result here, but raises RenderError when it is
    // embedded in an SVG.
    EXPECT_FALSE(DrawSVG::MimeDataToSVGPicture(QStringLiteral("data:image/png;base64,AAAA")));
}

TEST(DrawSVGDocument, NoPicture)
{
    // Without a comma there is no payload and so no picture. A comma with nothing behind it is an
    // empty SVG text instead, which raises error 3.
    EXPECT_FALSE(DrawSVG::MimeDataToSVGPicture(QStringLiteral("data:image/svg+xml;base64")));
    EXPECT_FALSE(DrawSVG::MimeDataToSVGPicture(QString()));
    EXPECT_FALSE(Picture(QStringLiteral("<html><svg width='5' height='5'/></html>")));
    // Negative sizes, from the attributes or from the view box, give no picture but raise nothing.
    EXPECT_FALSE(Picture(QStringLiteral("<svg width='-5' height='5'/>")));
    EXPECT_FALSE(Picture(QStringLiteral("<svg viewBox='0 0 -3 10'/>")));
}

TEST(DrawSVGDocument, DocumentSize)
{
    // Fractions are cut: 24.9 gives 24. A size with a unit such as 24px is not used; the view box
    // size takes over, or 100 if there is none. Width alone does not override the view box: width
    // 10 with a box of 48 x 32 gives 48 x 32. Without a box each side falls back by itself, so
    // width 0 and height 50 give 100 x 50. A view box with three numbers is ignored.
    struct Case {
        const char *attributes;
        int width;
        int height;
    } cases[] = {
        {"width='24' height='24'", 24, 24},
        {"WIDTH='30' Height='20'", 30, 20},
        {"width='24.9' height='7'", 24, 7},
        {"width='24px' height='24px'", 100, 100},
        {"width='24px' height='24px' viewBox='0 0 48 32'", 48, 32},
        {"width='10' viewBox='0   0  48    32'", 48, 32},
        {"width='0' height='50'", 100, 50},
        {"", 100, 100},
        {"viewBox='0 0 24 16'", 24, 16},
        {"viewBox='0,0,24,16'", 24, 16},
        {"viewBox='0 0 24'", 100, 100},
        {"width='1' height='1'", 1, 1},
    };
    for (const Case &c : cases) {
        auto picture = Picture(QStringLiteral("<svg %1/>").arg(QLatin1String(c.attributes)));
        ASSERT_TRUE(picture) << c.attributes;
        EXPECT_EQ(picture->Width(), c.width) << c.attributes;
        EXPECT_EQ(picture->Height(), c.height) << c.attributes;
        EXPECT_EQ(picture->Bitmap(1).size(), QSize(2 * c.width, 2 * c.height)) << c.attributes;
    }
}

TEST(DrawSVGDocument, ViewBoxIsFittedWholeAndCentred)
{
    // Fitting 200 x 100 into 100 x 100 scales by 0.5 and leaves a band 50 high in the middle: rows
    // 25 to 74 are blue, and rows 50 to 149 in the double bitmap.
    auto picture = Picture(QStringLiteral("<svg width='100' height='100' viewBox='0 0 200 100'>"
                                          "<rect width='200' height='100' fill='blue'/></svg>"));
    ASSERT_TRUE(picture);
    const QImage &one = picture->Bitmap(0), &two = picture->Bitmap(1);
    svgtest::Save(one, "viewbox-centred");
    EXPECT_CLEAR(one.pixelColor(50, 20));
    EXPECT_COLOR(one.pixelColor(50, 30), 0, 0, 255);
    EXPECT_COLOR(one.pixelColor(50, 70), 0, 0, 255);
    EXPECT_CLEAR(one.pixelColor(50, 80));
    EXPECT_CLEAR(two.pixelColor(100, 45));
    EXPECT_COLOR(two.pixelColor(100, 55), 0, 0, 255);
}

TEST(DrawSVGDocument, ViewBoxOriginIsTheTopLeftCorner)
{
    // The view starts at (10, 10), so the red rectangle covers columns 0 to 11 of the bitmap. The
    // blue one ends where the view begins and must not appear, not even at pixel (0, 0).
    auto picture = Picture(QStringLiteral("<svg width='24' height='24' viewBox='10 10 24 24'>"
                                          "<rect x='10' y='10' width='12' height='24' fill='red'/>"
                                          "<rect width='10' height='10' fill='blue'/></svg>"));
    ASSERT_TRUE(picture);
    EXPECT_COLOR(picture->Bitmap(0).pixelColor(3, 12), 255, 0, 0);
    EXPECT_COLOR(picture->Bitmap(0).pixelColor(0, 0), 255, 0, 0);
    EXPECT_CLEAR(picture->Bitmap(0).pixelColor(18, 12));
}

TEST(DrawSVGDocument, PercentSizeDrawsThe1xBitmapAtItsOwnSize)
{
    // The picture takes its size of 20 from the view box, but the 50% still applies to the first
    // bitmap: the drawing fills 10 x 10 of it and leaves (15, 15) clear. The double bitmap is
    // filled beyond its middle, as (30, 30) of 40 shows.
    auto picture = Picture(QStringLiteral("<svg width='50%' height='50%' viewBox='0 0 20 20'>"
                                          "<rect width='20' height='20' fill='red'/></svg>"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_COLOR(picture->Bitmap(0).pixelColor(5, 5), 255, 0, 0);
    EXPECT_CLEAR(picture->Bitmap(0).pixelColor(15, 15));
    EXPECT_COLOR(picture->Bitmap(1).pixelColor(30, 30), 255, 0, 0);
}

TEST(DrawSVGDocument, EmptyViewBoxShowsNothing)
{
    // A view box of zero width still gives a picture, with nothing drawn in it; a negative width
    // gives no picture at all.
    auto picture = Picture(QStringLiteral("<svg width='10' height='10' viewBox='0 0 0 10'>"
                                          "<rect width='10' height='10' fill='red'/></svg>"));
    ASSERT_TRUE(picture);
    EXPECT_CLEAR(picture->Bitmap(0).pixelColor(5, 5));
}

TEST(DrawSVGDocument, Errors)
{
    EXPECT_EQ(ErrorNumberOf(DataUri(QStringLiteral("<svg width='5'><rect></svg>"))), 3);
    EXPECT_EQ(ErrorNumberOf(DataUri(QStringLiteral("not xml at all"))), 3);
    EXPECT_EQ(ErrorNumberOf(QStringLiteral("data:image/svg+xml;base64,")), 3);
    EXPECT_EQ(ErrorNumberOf(QStringLiteral("data:image/svg+xml;base64,////AAAA7u7u")), 3);
    try {
        // XML itself does not define the entity nbsp, so text taken from HTML fails here as
        // malformed.
        Picture(QStringLiteral("<svg><tag>&nbsp;</tag></svg>"));
        // Without this the test would pass silently if nothing were thrown.
        ADD_FAILURE() << "no exception";
    } catch (const DrawSVG::SVGException &e) {
        EXPECT_EQ(e.ErrorNumber, 3);
        EXPECT_EQ(e.Message, QStringLiteral("Malformed SVG XML."));
    }
    EXPECT_THROW(Picture(QStringLiteral("<svg><image xlink:href='data:image/png;base64,AAAA'/></svg>")),
                 DrawSVG::RenderError);
}

TEST(DrawSVGDocument, PathDataInErrorDrawsWhatCameBefore)
{
    // The first path does not begin with a move and draws nothing. In the second, "L 5" lacks its
    // second number, but the three sides before it stand, and filling closes them to a square.
    // Neither error stops the document.
    auto picture = Picture(QStringLiteral("<svg width='10' height='10'><path d='10 20 L 30 40' fill='blue'/>"
                                          "<path d='M 0 0 H 10 V 10 H 0 L 5' fill='red'/></svg>"));
    ASSERT_TRUE(picture);
    EXPECT_COLOR(picture->Bitmap(0).pixelColor(5, 5), 255, 0, 0);
}

TEST(DrawSVGDocument, StyleSheetsBelongToOneDocument)
{
    auto first = Picture(QStringLiteral("<svg width='10' height='10'><style type='text/css'>rect{fill:blue}</style>"
                                        "<rect width='10' height='10'/></svg>"));
    ASSERT_TRUE(first);
    EXPECT_COLOR(first->Bitmap(0).pixelColor(5, 5), 0, 0, 255);
    EXPECT_COLOR(first->Bitmap(1).pixelColor(10, 10), 0, 0, 255);
    // The same rectangle without a sheet must be black, the default fill; blue would mean that the
    // first document's rule had lingered.
    auto second = Picture(QStringLiteral("<svg width='10' height='10'><rect width='10' height='10'/></svg>"));
    ASSERT_TRUE(second);
    EXPECT_COLOR(second->Bitmap(0).pixelColor(5, 5), 0, 0, 0);
    // A rule applies to elements after its sheet, so a rectangle ahead of it stays black.
    auto late = Picture(QStringLiteral("<svg width='10' height='10'><rect width='10' height='10'/>"
                                       "<style type='text/css'>rect{fill:blue}</style></svg>"));
    ASSERT_TRUE(late);
    EXPECT_COLOR(late->Bitmap(0).pixelColor(5, 5), 0, 0, 0);
}

TEST(DrawSVGDocument, EmbeddedImageData)
{
    QImage green(2, 2, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // Whatever stands before the first comma is not checked: "x" does as well as a real header.
    const QImage loaded = DrawSVG::loadImage(QStringLiteral("x,") + PngUri(green).section(QLatin1Char(','), 1));
    EXPECT_EQ(loaded.size(), QSize(2, 2));
    // Without a comma the text is no embedded data and gives a null image. With a comma, data that
    // can't be decoded throws.
    EXPECT_TRUE(DrawSVG::loadImage(QStringLiteral("picture.png")).isNull());
    EXPECT_THROW(DrawSVG::loadImage(QStringLiteral("data:image/png;base64,AAAA")), DrawSVG::RenderError);
}

namespace {

// The document drawn at its own size onto a size x size picture already holding a grey frame.
QImage DrawnAt(const DrawSVG::XMLNode &document, int size, int x, int y)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    platform::Graphics g(&image);
    // The value -10000 marks a size as not given, so the document's own size applies.
    DrawSVG::renderXML(g, document, x, y, -10000, -10000, 0, 0, -10000, -10000, false);
    return image;
}

} // namespace

TEST(DrawSVGDocument, DrawnAgainAfterItsPathDataChanges)
{
    auto document = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><path d='M 0 0 H 5 V 10 H 0 z' fill='red'/></svg>"));
    QImage image = DrawnAt(*document, 10, 0, 0);
    EXPECT_COLOR(image.pixelColor(2, 5), 255, 0, 0);
    EXPECT_COLOR(image.pixelColor(7, 5), 128, 128, 128);
    // The same document again draws the same.
    EXPECT_EQ(DrawnAt(*document, 10, 0, 0), image);

    // The document node holds the svg element, which holds the path. Child returns a const node,
    // so the cast is needed to change the document in place.
    DrawSVG::XMLNode &path = const_cast<DrawSVG::XMLNode &>(document->Child(0).Child(0));
    // The red half moves from left to right, so repeating the earlier drawing would fail at both
    // points.
    path.SetAttribute(QStringLiteral("d"), QStringLiteral("M 5 0 H 10 V 10 H 5 z"));
    image = DrawnAt(*document, 10, 0, 0);
    EXPECT_COLOR(image.pixelColor(2, 5), 128, 128, 128);
    EXPECT_COLOR(image.pixelColor(7, 5), 255, 0, 0);

    // Paint changed on the element, or on a group it takes its paint from.
    path.SetAttribute(QStringLiteral("fill"), QStringLiteral("blue"));
    EXPECT_COLOR(DrawnAt(*document, 10, 0, 0).pixelColor(7, 5), 0, 0, 255);
    auto grouped = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><g fill='red'><rect width='10' height='10'/></g></svg>"));
    // Drawn once before the change, so that the document already holds a drawing with the group's
    // red.
    EXPECT_COLOR(DrawnAt(*grouped, 10, 0, 0).pixelColor(5, 5), 255, 0, 0);
    const_cast<DrawSVG::XMLNode &>(grouped->Child(0).Child(0)).SetAttribute(QStringLiteral("fill"), QStringLiteral("#00ff00"));
    EXPECT_COLOR(DrawnAt(*grouped, 10, 0, 0).pixelColor(5, 5), 0, 255, 0);

    // Path data given by a style sheet is read from there, whatever was drawn before.
    auto styled = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><style>.a{fill:blue}</style>"
                                                "<path class='a' d='M 0 0 H 10 V 5 H 0 z'/></svg>"));
    image = DrawnAt(*styled, 10, 0, 0);
    EXPECT_COLOR(image.pixelColor(5, 2), 0, 0, 255);
    EXPECT_COLOR(image.pixelColor(5, 7), 128, 128, 128);
}

TEST(DrawSVGDocument, DrawnOverWhatTheTargetHoldsAtItsPlace)
{
    // Half-covered, so what lies under the picture must still show through where it draws nothing.
    auto document = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><rect width='5' height='10' fill='blue'/>"
                                                  "<rect x='5' width='5' height='10' fill='red' fill-opacity='0'/></svg>"));
    // Placed at (6, 4), the picture covers columns 6 to 15 and rows 4 to 13. Blue fills columns 6
    // to 10; the red half has no opacity, so the grey shows at column 13. Column 4 and row 15 lie
    // outside.
    const QImage image = DrawnAt(*document, 20, 6, 4);
    EXPECT_COLOR(image.pixelColor(8, 8), 0, 0, 255);
    EXPECT_COLOR(image.pixelColor(13, 8), 128, 128, 128);
    // Nothing beyond the picture's own rectangle.
    EXPECT_COLOR(image.pixelColor(4, 8), 128, 128, 128);
    EXPECT_COLOR(image.pixelColor(8, 15), 128, 128, 128);

    // Shapes reaching beyond the document stop at its edge.
    auto wide = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><rect x='-50' y='-50' width='200' height='200' fill='red'/></svg>"));
    const QImage covered = DrawnAt(*wide, 20, 6, 4);
    EXPECT_COLOR(covered.pixelColor(10, 10), 255, 0, 0);
    // One point just beyond each side: left, right, top and bottom.
    for (const QPoint &outside : {QPoint(5, 10), QPoint(16, 10), QPoint(10, 3), QPoint(10, 14)})
        EXPECT_COLOR(covered.pixelColor(outside), 128, 128, 128) << outside.x() << "," << outside.y();
}

TEST(DrawSVGDocument, LargePicturesStartClear)
{
    auto picture = Picture(QStringLiteral("<svg width='2048' height='1024'><rect x='1000' y='500' width='10' height='10' fill='red'/></svg>"));
    ASSERT_TRUE(picture);
    const QImage &small = picture->Bitmap(0);
    const QImage &large = picture->Bitmap(1);
    ASSERT_EQ(large.size(), QSize(4096, 2048));
    EXPECT_COLOR(small.pixelColor(1005, 505), 255, 0, 0);
    EXPECT_COLOR(large.pixelColor(2010, 1010), 255, 0, 0);
    // Memory for a new bitmap is not cleared by itself. Leftovers would show at places the small
    // rectangle does not touch, such as the corners.
    for (const QImage *bitmap : {&small, &large}) {
        EXPECT_CLEAR(bitmap->pixelColor(0, 0));
        EXPECT_CLEAR(bitmap->pixelColor(bitmap->width() - 1, bitmap->height() - 1));
        EXPECT_CLEAR(bitmap->pixelColor(bitmap->width() / 3, bitmap->height() / 7));
    }
    // The bitmaps outlive the rendering and can be copied and changed like any other.
    QImage copy = large;
    // QImage copies share their pixels until one is written to; the write must leave the picture's
    // own bitmap unchanged.
    copy.setPixelColor(0, 0, Qt::blue);
    EXPECT_CLEAR(large.pixelColor(0, 0));
    EXPECT_EQ(large.devicePixelRatio(), 2.0);
}

namespace {

// The document drawn by renderXML onto a transparent size x size picture at (x, y), w x h or its own size.
QImage DrawnInto(const DrawSVG::XMLNode &document, int size, int x, int y, int w = -10000, int h = -10000,
                 bool doubleResolution = false)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    platform::Graphics g(&image);
    DrawSVG::renderXML(g, document, x, y, w, h, 0, 0, -10000, -10000, doubleResolution);
    return image;
}

} // namespace

TEST(DrawSVGDocument, DrawnAgainTheSameWhereverItIsPlaced)
{
    // The first drawing of a document keeps what it drew and later ones repeat it, at any size and
    // place: each must match a drawing of a freshly read copy.
    const QString text = QStringLiteral(
        "<svg width='16' height='16' viewBox='0 0 16 16'><style>.b{fill:#2060c0}</style>"
        "<g transform='rotate(20 8 8)'><path class='b' d='M 2 2 h 10 a 2 2 0 0 1 2 2 v 6 z'/>"
        "<circle cx='8' cy='9' r='3' fill='none' stroke='red' stroke-width='1.5'/></g>"
        "<rect x='1.5' y='12' width='13' height='2' fill='url(#g)'/>"
        "<linearGradient id='g'><stop offset='0' stop-color='green'/></linearGradient></svg>");
    // Parsed once and drawn at all the placements below. It mixes a rotated group, a class style,
    // a stroke and a gradient defined after the rectangle that uses it. With its single stop that
    // gradient is plain green, so one pixel of it can be checked exactly.
    auto kept = svgtest::Parse(text);
    struct Placement {
        int size, x, y, w, h;
        bool twice;
    };
    const Placement placements[] = {
        {16, 0, 0, -10000, -10000, false}, // the whole target
        {40, 7, 5, -10000, -10000, false}, // within a clip
        {32, 0, 0, 32, 32, false},         // through a scaled picture
        {32, 0, 0, -10000, -10000, true},  // at double resolution
        {16, 0, 0, -10000, -10000, false}, // the first again
    };
    for (const Placement &p : placements) {
        // Parsed anew for each placement, so the expected image never comes from a kept drawing.
        auto fresh = svgtest::Parse(text);
        const QImage expected = DrawnInto(*fresh, p.size, p.x, p.y, p.w, p.h, p.twice);
        EXPECT_EQ(DrawnInto(*kept, p.size, p.x, p.y, p.w, p.h, p.twice), expected)
            << p.size << " at " << p.x << "," << p.y;
    }
    // What is drawn is what the file says, not an empty repeat.
    const QImage image = DrawnInto(*kept, 16, 0, 0);
    EXPECT_COLOR(image.pixelColor(8, 13), 0, 128, 0);
    // Counts exact matches of the style's blue, since the rotated edges are blended. Two empty
    // images would be equal too, which this rules out.
    int styled = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            styled += svgtest::IsColor(image.pixelColor(x, y), 0x20, 0x60, 0xc0) ? 1 : 0;
    }
    EXPECT_GT(styled, 20);
}

TEST(DrawSVGDocument, DrawingAgainLeavesTheCallersPainterAsItWas)
{
    auto document = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><rect width='10' height='10' fill='red' "
                                                  "stroke='blue'/></svg>"));
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    platform::Graphics g(&image);
    QPainter *p = g.Painter();
    // Settings unlike those the red and blue drawing needs, so a missing restore would show.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QPen(Qt::green, 3));
    p->setBrush(Qt::yellow);
    // The second round covers the repeat of the kept drawing, which has to restore the painter as
    // well.
    for (int k = 0; k < 2; ++k) {
        DrawSVG::renderXML(g, *document, 0, 0, -10000, -10000, 0, 0, -10000, -10000, false);
        EXPECT_FALSE(p->testRenderHint(QPainter::Antialiasing));
        EXPECT_EQ(p->pen(), QPen(Qt::green, 3));
        EXPECT_EQ(p->brush(), QBrush(Qt::yellow));
        EXPECT_TRUE(p->transform().isIdentity());
    }
}

TEST(DrawSVGDocument, DocumentsWithTextImagesOrViewportsDrawTheSameEachTime)
{
    QImage green(2, 2, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString image = PngUri(green);
    // Each document pairs a red strip with text, an image or a nested svg. Checking the strip
    // first keeps two empty drawings from passing as equal. The nested view of 2 x 1 fits its 10 x
    // 5 area exactly, at a scale of 5.
    for (const QString &content :
         {QStringLiteral("<rect width='10' height='5' fill='red'/><text x='1' y='9' font-size='6'>T</text>"),
          QStringLiteral("<rect width='10' height='5' fill='red'/><image x='0' y='5' width='10' height='5' xlink:href='%1'/>").arg(image),
          QStringLiteral("<rect width='10' height='5' fill='red'/><svg y='5' width='10' height='5' viewBox='0 0 2 1'>"
                         "<rect width='2' height='1' fill='blue'/></svg>")}) {
        auto document = svgtest::Parse(QStringLiteral("<svg width='10' height='10' xmlns:xlink='http://www.w3.org/1999/xlink'>%1</svg>").arg(content));
        const QImage first = DrawnInto(*document, 10, 0, 0);
        EXPECT_COLOR(first.pixelColor(5, 2), 255, 0, 0);
        EXPECT_EQ(DrawnInto(*document, 10, 0, 0), first);
    }
}

TEST(DrawSVGDocument, TooMuchDrawingIsRefusedEveryTime)
{
    // 2000 full covers of 1024 x 1024 come to about 2.1 billion pixels, though the text itself is
    // short.
    QString covers;
    for (int k = 0; k < 2000; ++k)
        covers += QStringLiteral("<rect width='1024' height='1024' fill='red'/>");
    auto document = svgtest::Parse(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(covers));
    for (int k = 0; k < 2; ++k) {
        QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
        platform::Graphics g(&image);
        // The refusal has to come again in the second round: a drawing that was broken off must
        // not be repeated as if it were complete.
        EXPECT_THROW(DrawSVG::renderXML(g, *document, 0, 0, -10000, -10000, 0, 0, -10000, -10000, false),
                     DrawSVG::SVGException)
            << "drawing " << k + 1;
    }
    // Just within the allowance, it is drawn each time.
    auto fewer = svgtest::Parse(QStringLiteral("<svg width='1024' height='1024'>%1</svg>").arg(covers.left(covers.size() / 8)));
    // An eighth of the text is exactly 250 rectangles, because all 2000 are equally long; the cut
    // falls between two elements and the XML stays well formed.
    for (int k = 0; k < 2; ++k)
        EXPECT_COLOR(DrawnInto(*fewer, 1024, 0, 0).pixelColor(500, 500), 255, 0, 0) << "drawing " << k + 1;
}

TEST(DrawSVGDocument, DrawnAgainAfterAnElementIsAdded)
{
    auto document = svgtest::Parse(QStringLiteral("<svg width='10' height='10'><rect width='5' height='10' fill='red'/></svg>"));
    auto added = std::make_unique<DrawSVG::XMLNode>(QStringLiteral("rect"));
    added->SetAttribute(QStringLiteral("x"), QStringLiteral("5"));
    added->SetAttribute(QStringLiteral("width"), QStringLiteral("5"));
    added->SetAttribute(QStringLiteral("height"), QStringLiteral("10"));
    added->SetAttribute(QStringLiteral("fill"), QStringLiteral("blue"));
    // Draws before the child is added, so that the document already holds a drawing that lacks it.
    EXPECT_CLEAR(DrawnInto(*document, 10, 0, 0).pixelColor(7, 5));
    // The document takes ownership of the node; added is null from here on.
    const_cast<DrawSVG::XMLNode &>(document->Child(0)).AppendChild(std::move(added));
    EXPECT_COLOR(DrawnInto(*document, 10, 0, 0).pixelColor(7, 5), 0, 0, 255);
}

TEST(DrawSVGDocument, ReadingDocumentsLeavesWhatWasDrawnValid)
{
    // What a document recorded at its drawing stays valid while other documents are read, by
    // either reader (a DOCTYPE goes to the stream reader).
    const uint64_t edition = DrawSVG::XMLNode::Edition();
    for (const char *text : {"<svg width='4' height='4'><g><rect width='2' height='2'/></g></svg>",
                             "<!DOCTYPE svg><svg width='4' height='4'><g><rect width='2' height='2'/></g></svg>"}) {
        auto document = svgtest::Parse(QString::fromLatin1(text));
        ASSERT_TRUE(document);
        // The last child is taken because a DOCTYPE may leave a node ahead of the svg element. Its
        // g must hold the one rectangle, which shows that the text was really read.
        EXPECT_EQ(document->Child(document->ChildCount() - 1).Child(0).ChildCount(), 1) << text;
    }
    // Asked of the class and not of one node, so the number is common to all documents. If reading
    // raised it, drawings kept by other documents would count as outdated.
    EXPECT_EQ(DrawSVG::XMLNode::Edition(), edition);
}
