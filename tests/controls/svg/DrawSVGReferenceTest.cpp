/*
 * Each case is an SVG body that is wrapped into a 48 x 48 document, drawn through svgtest::Render
 * and rasterised by the external program rsvg-convert, and the two pictures are then compared
 * pixel by pixel. Two tables of cases feed two tests, and both go through ExpectLikeReference. For
 * either bitmap size it writes the SVG to the output folder, runs the program on that file and
 * loads the PNG it leaves there. The tests therefore need rsvg-convert installed and a writable
 * folder; a reference that cannot be made fails the case instead of skipping it.
 */
#include "SvgTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>

// Small files, one per behaviour, drawn by the renderer and by rsvg-convert at the same size: the
// share of pixels that differ by more than 32 in some channel stays under 2%.

namespace {

struct ReferenceCase {
    // Printed with failures and also the stem of the files written to the output folder, so it has
    // to be unique across both tables and usable as a file name.
    const char *name;
    const char *body; // the content of a 48 x 48 px document
    // Rows may leave this out. The default gives 2 pixels to a unit in the 48 px bitmap and 4 in
    // the 96 px one.
    const char *viewBox = "0 0 24 24";
};

QString OutputDir()
{
    return TestOutputFolder(QStringLiteral("svg-reference"));
}

// A 16 x 16 picture of four coloured quarters, as a data URI.
QString QuartersImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // Red covers the whole picture first and the loop repaints three quarters, so red stays at the
    // top left. Four different colours make a flipped or turned picture show up in the comparison.
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x >= 8 && y < 8)
                image.setPixelColor(x, y, QColor(30, 160, 40));
            else if (x < 8 && y >= 8)
                image.setPixelColor(x, y, QColor(30, 60, 220));
            else if (x >= 8 && y >= 8)
                image.setPixelColor(x, y, QColor(250, 200, 0));
        }
    }
    QByteArray bytes;
    // The buffer writes into bytes through the pointer, so bytes has to be declared first and
    // outlive it. PNG is lossless, which keeps the four colours exact.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The reference picture of rsvg-convert at size x size pixels; null when it cannot be made.
QImage Reference(const QString &svg, const QString &name, int size, QString *error)
{
    // The size is part of the name, as in "rotated-arc-48.svg" and "rotated-arc-96.svg", so the
    // two runs of a case do not overwrite each other.
    const QString base = OutputDir() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(size);
    QFile file(base + QStringLiteral(".svg"));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + file.fileName();
        return QImage();
    }
    file.write(svg.toUtf8());
    // Closing flushes the text to disk. The other process opens the file by name and could
    // otherwise read a cut document.
    file.close();
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"),
                                                 QString::number(size), QStringLiteral("-o"),
                                                 base + QStringLiteral("-reference.png"), file.fileName()});
    // One conversion may take a minute. waitForFinished also returns false when the program cannot
    // be started, and then there is nothing on its standard error; errorString supplies the
    // reason. The exit code means something only after a normal exit, hence the order of the
    // checks.
    if (!rsvg.waitForFinished(60000) || rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) {
        *error = QStringLiteral("rsvg-convert failed (is librsvg2-bin installed?): ")
                 + QString::fromLocal8Bit(rsvg.readAllStandardError()) + rsvg.errorString();
        return QImage();
    }
    // A PNG that cannot be loaded gives a null picture too, but error stays empty then.
    return QImage(base + QStringLiteral("-reference.png"));
}

// The share of pixels, premultiplied, with some channel more than 32 apart.
double DifferingShare(const QImage &a, const QImage &b)
{
    // Premultiplying turns a fully transparent pixel into four zeros, so a colour hidden under
    // zero alpha cannot count as a difference. It also gives both pictures the 32-bit layout that
    // the QRgb pointers below rely on.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pictures of different sizes count as wholly different. The return also keeps the loop, which
    // runs over the size of x, within the rows of y.
    if (x.size() != y.size())
        return 1;
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // The largest of the four channel distances decides, not their sum: (200, 30, 30)
            // against (170, 60, 30) is 30 apart and passes, while a single channel 33 apart
            // counts.
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            differing += d > 32;
        }
    }
    // The cast comes before the division, as whole numbers would give 0 for any share below 1. The
    // pictures must have pixels, since their area is the divisor.
    return double(differing) / (x.width() * x.height());
}

// Draws the case at 48 px (the 1x bitmap) and 96 px (the 2x bitmap) and compares both.
void ExpectLikeReference(const ReferenceCase &c)
{
    // Both markers are filled in one pass, so the text put in for the body is not searched for
    // markers again. QUARTERS is replaced before that, and QuartersImage runs for every case, with
    // or without the word in its body.
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                       "width='48' height='48' viewBox='%2'>%1</svg>")
                            .arg(QString::fromUtf8(c.body).replace(QStringLiteral("QUARTERS"), QuartersImage()),
                                 QString::fromLatin1(c.viewBox));
    DrawSVG::Picture picture = svgtest::Render(svg);
    // An ASSERT in this helper leaves only the helper: the loop of the calling test goes on with
    // the next case.
    ASSERT_EQ(picture.BitmapCount(), 2) << c.name;
    for (int k = 0; k < 2; ++k) {
        const QImage &ours = picture.Bitmap(k);
        QString error;
        // The width serves as the height too, which holds because the document is square.
        const QImage reference = Reference(svg, QString::fromLatin1(c.name), ours.width(), &error);
        ASSERT_FALSE(reference.isNull()) << c.name << ": " << error.toStdString();
        svgtest::Save(ours, QString::fromLatin1(c.name) + QStringLiteral("-ours-") + QString::number(ours.width()));
        const double share = DifferingShare(ours, reference);
        // At 48 px there are 2304 pixels, so 46 may differ and 47 fail; at 96 px the limit is 184
        // of 9216. This leaves room for differences in smoothing along the edges.
        EXPECT_LT(share, 0.02) << c.name << " at " << ours.width() << " px: " << share * 100 << "% of pixels differ";
        // Each case draws something: a blank picture would match a blank reference.
        QImage blank(ours.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        // Black shapes count as drawn as well: their colour channels equal those of the blank
        // picture, but an opaque pixel is 255 apart in alpha.
        EXPECT_GT(DifferingShare(ours, blank), 0) << c.name;
    }
}

// Number and command syntax at its limits. In the first row z returns to (2, 2), so "m12 0" starts
// at (14, 2). "0 100 16" in an arc is rotation 0, flags 1 and 0, then the end point 0 16. "2e1.5"
// is 20 followed by .5, as an exponent takes no point, and "translate(30-10)" moves by 30 and -10.
const ReferenceCase kReadingCases[] = {
    {"relative-move-after-close", "<path fill='#c03020' d='M2 2h8v8h-8z m12 0h8v8h-8z m-6 12h8v-6h-8z'/>"},
    {"leading-relative-move", "<path fill='#2040c0' d='m2 3h8v6h-8z m12 0 8 0 0 6-8 0z m-10 11 h16 v6 h-16z'/>"},
    {"arc-flags-without-separators", "<path fill='#208040' d='M12 4a8 8 0 100 16a8 8 0 100-16zm0 4a4 4 0 110 8a4 4 0 110-8z'/>"},
    {"plus-signs", "<path fill='#804080' d='M+2+2L+22,+2 L12+2.2e+1z'/>"},
    {"exponent-then-point", "<path fill='#306090' d='M2 2L22 2 22 22 12 2e1.5 2z'/>"},
    {"ends-in-a-bare-command", "<path fill='#906030' d='M2 2H22V22H2zL'/><path fill='red' d='M4 4L'/>"},
    {"ends-in-a-cut-group", "<path fill='#906030' d='M2 2H22V22H2L2 2 7'/>"},
    {"transform-without-separators", "<rect x='-20' y='14' width='8' height='8' fill='#0080a0' transform='translate(30-10)'/>"
                                     "<rect width='4' height='4' fill='#a08000' transform='translate(2+2)scale(2)'/>"},
    {"points-separated-by-blanks", "<polygon fill='#a02060' points='2 2 22 2 12 22'/>"
                                   "<polyline fill='none' stroke='black' stroke-width='1' points='2 22,12 14 22 22'/>"},
    {"style-blank-after-colon", "<rect x='3' y='3' width='18' height='18' style='fill: none; stroke: #2060c0; stroke-width: 3'/>"},
    {"style-sheet-in-defs", "<defs><style type='text/css'>.a { fill: #40a040 }</style></defs><rect class='a' x='2' y='2' width='20' height='20'/>"},
    {"style-sheet-without-type", "<style>.b, .c { fill: #c06000 } circle { stroke: black }</style>"
                                 "<rect class='c' x='2' y='2' width='9' height='20'/><circle class='b' cx='17' cy='12' r='5'/>"},
};

// Placement, outlines and inherited paint. The first arc spans 18 units with radii 2 and 1, too
// small to reach, so they grow by 4.5 to 9 and 4.5. Both stops of the gradient have the same
// colour, so a true gradient and a flat fill look alike. In "root-viewbox-origin" the rectangle at
// 12 lies 2 units from the origin 10, which is 4 pixels at 48 px.
const ReferenceCase kGeometryCases[] = {
    {"open-subpath-then-another", "<path fill='#3060c0' stroke='black' d='M2 2L22 2L22 10M2 14h20v8h-20z'/>"},
    {"nonzero-by-default", "<path fill='#c03060' d='M2 2h20v20h-20z M6 6h12v12h-12z'/>"},
    {"even-odd-when-asked", "<path fill='#c03060' fill-rule='evenodd' d='M2 2h9v20h-9z M4 6h5v12h-5z'/>"
                            "<g style='fill-rule: evenodd'><path fill='#3060c0' d='M13 2h9v20h-9z M15 6h5v12h-5z'/></g>"},
    {"arc-radii-scaled-up", "<path fill='none' stroke='#208020' stroke-width='2' d='M3 12A2 1 0 0 1 21 12A3 3 30 0 0 3 12'/>"},
    {"rotated-arc", "<path fill='#2050a0' d='M4 12A10 5 30 0 1 20 12A10 5 30 0 1 4 12z'/>"},
    {"stroke-width-rotated-45", "<rect x='7' y='7' width='10' height='10' fill='none' stroke='#a03000' stroke-width='2' transform='rotate(45 12 12)'/>"},
    {"stroke-width-rotated-90", "<line x1='4' y1='12' x2='20' y2='12' stroke='#0030a0' stroke-width='3' transform='rotate(90 12 12)'/>"},
    {"stroke-width-mirrored", "<polyline fill='none' stroke='#006000' stroke-width='2' points='4 4 20 12 4 20' transform='matrix(-1 0 0 1 24 0)'/>"},
    {"stroke-width-stretched", "<circle cx='6' cy='12' r='4' fill='none' stroke='black' transform='scale(2 1)'/>"},
    // Long open outlines under a wide pen, lines and curves, with sharp joins all along.
    {"wide-pen-along-many-segments", "<path fill='none' stroke='#2060a0' stroke-width='2' stroke-linejoin='miter' d='M2 2 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l0 5 l-2 3 l-2 -3 l-2 3 l-2 -3 l-2 3 l-2 -3 l-2 3 l-2 -3 l-2 3 l-2 -3 l0 5 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l2 3 l2 -3 l0 5 c1 0 1 3 -2 3 c-1 0 -1 -3 -2 -3 c1 0 1 3 -2 3 c-1 0 -1 -3 -2 -3 c1 0 1 3 -2 3 c-1 0 -1 -3 -2 -3 c1 0 1 3 -2 3 c-1 0 -1 -3 -2 -3 c1 0 1 3 -2 3 c-1 0 -1 -3 -2 -3'/>"},
    {"rect-fractions", "<rect x='2.5' y='3.5' width='10.25' height='7.5' fill='#903090'/><rect x='13.5' y='13.25' width='8.5' height='8.5' fill='none' stroke='black' stroke-width='0.5'/>"},
    {"ellipse-radii", "<ellipse cx='12' cy='12' rx='10' ry='6' fill='#c08020'/><ellipse cx='12' cy='12' rx='3.5' ry='2.5' fill='white'/>"},
    {"line-and-polygon-fractions", "<line x1='2.5' y1='3.5' x2='21.5' y2='9.5' stroke='black' stroke-width='1.5'/>"
                                   "<polygon points='2.5,12.5 21.5,12.5 12.25,21.75' fill='#205080'/>"},
    {"embedded-image", "<image x='4' y='4' width='16' height='16' xlink:href='QUARTERS'/>"},
    {"embedded-image-own-size", "<image x='2' y='5' xlink:href='QUARTERS'/>"},
    {"nested-svg", "<svg x='4' y='2' width='16' height='16' viewBox='0 0 8 8'><rect width='8' height='8' fill='#206080'/><circle cx='4' cy='4' r='3' fill='white'/></svg>"
                   "<svg x='2' y='19' width='50%' height='3'><rect width='100' height='100' fill='black'/></svg>"},
    {"root-viewbox-origin", "<rect x='12' y='12' width='10' height='10' fill='#c02020'/><circle cx='30' cy='30' r='4'/>", "10 10 24 24"},
    {"viewbox-origin", "<svg viewBox='10 10 24 24' width='24' height='24'><rect x='12' y='12' width='10' height='10' fill='#c02020'/></svg>"},
    {"gradient-as-its-first-stop", "<defs><linearGradient id='g'><stop offset='0' stop-color='#3080ff'/><stop offset='1' style='stop-color:#3080ff'/></linearGradient>"
                                   "<linearGradient id='h' xlink:href='#g' x1='0' x2='1'/></defs>"
                                   "<rect x='2' y='2' width='20' height='9' fill='url(#g)'/><rect x='4' y='14' width='16' height='6' fill='none' stroke='url(#h)' stroke-width='2'/>"},
    {"current-color", "<g color='#20a060'><rect x='2' y='2' width='20' height='9' fill='currentColor'/></g><rect x='2' y='14' width='20' height='8' fill='currentColor'/>"},
};

} // namespace

// The whole table runs as one test; the case name in each message tells which row failed.
TEST(DrawSVGReference, ReadingSyntax)
{
    for (const ReferenceCase &c : kReadingCases)
        ExpectLikeReference(c);
}

TEST(DrawSVGReference, Geometry)
{
    for (const ReferenceCase &c : kGeometryCases)
        ExpectLikeReference(c);
}
