#pragma once
#include "TestOutput.h"
#include "controls/svg/DrawSVG.h"
#include "platform/Graphics.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace svgtest {

inline QString DataUri(const QString &svg, const QString &header = QStringLiteral("data:image/svg+xml;base64"))
{
    return header + QLatin1Char(',') + QString::fromLatin1(svg.toUtf8().toBase64());
}

// The 1x and 2x bitmaps of an SVG text; fails the test when there is no picture.
inline DrawSVG::Picture Render(const QString &svg)
{
    std::optional<DrawSVG::Picture> picture = DrawSVG::MimeDataToSVGPicture(DataUri(svg));
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(DrawSVG::Picture());
}

inline std::unique_ptr<DrawSVG::XMLNode> Parse(const QString &xml)
{
    DrawSVG::XMLNode::ParseResult result;
    auto document = DrawSVG::XMLNode::ParseDocument(xml.toUtf8(), &result);
    EXPECT_EQ(result, DrawSVG::XMLNode::ParseResult::Ok) << xml.toStdString();
    return document;
}

// The first element of a parsed fragment.
inline const DrawSVG::XMLNode &Element(const std::unique_ptr<DrawSVG::XMLNode> &document)
{
    return document->Child(0);
}

// Saves a picture under the build folder, to look at while developing.
inline void Save(const QImage &image, const QString &name)
{
    const QString dir = TestOutputFolder(QStringLiteral("svg-test-output"));
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    // An enlarged copy on grey, to see single pixels.
    QImage big(image.width() * 4, image.height() * 4, QImage::Format_ARGB32_Premultiplied);
    big.fill(QColor(200, 200, 200));
    QPainter painter(&big);
    painter.drawImage(big.rect(), image);
    painter.end();
    big.save(dir + QLatin1Char('/') + name + QStringLiteral("-big.png"));
}

inline QColor At(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline bool IsColor(const QColor &c, int r, int g, int b)
{
    const int tolerance = 8;
    return c.alpha() > 240 && std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
           && std::abs(c.blue() - b) <= tolerance;
}

inline bool IsClear(const QColor &c)
{
    return c.alpha() < 16;
}

// A transparent canvas to call one renderer on, without supersampling or antialiasing.
struct Canvas {
    explicit Canvas(int width = 64, int height = 64) : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
        // Style sheets and the work allowance of an earlier document must not reach this one.
        DrawSVG::mClasses.clear();
        DrawSVG::resetWorkBudget();
        // Percentages and nested documents measure against the canvas, as a document would set it.
        DrawSVG::SetViewport(width, height);
        graphics = std::make_unique<platform::Graphics>(&image);
        graphics->SetAntiAlias(false);
    }
    // Renders one element given as SVG text, under matrix.
    void Draw(const QString &element, const DrawSVG::Matrix &matrix = DrawSVG::initIdentityMatrix())
    {
        auto document = Parse(element);
        if (document)
            DrawSVG::renderNode(document->Child(0), *graphics, matrix, DrawSVG::StyleItem());
    }
    QColor Pixel(int x, int y) const { return image.pixelColor(x, y); }
    QImage image;
    std::unique_ptr<platform::Graphics> graphics;
};

} // namespace svgtest

#define EXPECT_COLOR(color, r, g, b)                                                                              \
    EXPECT_PRED4(svgtest::IsColor, color, r, g, b) << "is " << (color).name(QColor::HexArgb).toStdString()
#define EXPECT_CLEAR(color) EXPECT_PRED1(svgtest::IsClear, color) << "is " << (color).name(QColor::HexArgb).toStdString()

namespace svgtest {

// A point a picture is checked at: the colour it must show there, or, given only x and y, clear.
struct Probe {
    int x;
    int y;
    int r = -1;
    int g = 0;
    int b = 0;
};

// Checks a picture at each probe. A picture drawn at scale is read at the middle of the probe's
// pixel, so one list of probes serves every scale.
inline void ExpectProbes(const QImage &image, const std::vector<Probe> &probes, const std::string &label, int scale = 1)
{
    for (const Probe &p : probes) {
        const QColor c = image.pixelColor(p.x * scale + scale / 2, p.y * scale + scale / 2);
        if (p.r < 0)
            EXPECT_CLEAR(c) << label << " at " << p.x << "," << p.y;
        else
            EXPECT_COLOR(c, p.r, p.g, p.b) << label << " at " << p.x << "," << p.y;
    }
}

} // namespace svgtest
