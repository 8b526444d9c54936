#include "controls/svg/DrawSVGElement.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace DrawSVG {

SVGException::SVGException(int errorNumber, const QString &message)
    : std::runtime_error(message.toStdString()), ErrorNumber(errorNumber), Message(message)
{
}

RenderError::RenderError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

thread_local int64_t tWorkLeft = kWorkBudget;

constexpr int64_t kOwnSize = -10000;

SVGException TooLarge()
{
    return SVGException(4, QStringLiteral("SVG picture too large."));
}

// The viewBox's fields: commas, tabs and line breaks separate like blanks, runs count as one.
QStringList ViewBoxFields(const QString &viewBox)
{
    QString text = viewBox;
    for (QChar &c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    text = text.trimmed();
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
}

const XMLNode *FirstSvgElement(const XMLNode &document)
{
    for (int i = 0; i < document.ChildCount(); ++i) {
        if (platform::SameText(document.Child(i).Name, QStringLiteral("svg")))
            return &document.Child(i);
    }
    return nullptr;
}

// The rendered width or height of the root: a number, a percentage of the target's size, or the target's size.
int64_t RenderedSize(const QString &attribute, int targetSize)
{
    const QString text = attribute.trimmed();
    int64_t size = 0;
    if (text.isEmpty())
        size = 0;
    else if (IsNumeric(text))
        size = TruncateToInteger(platform::LeadingNumber(text));
    else if (text.endsWith(QLatin1Char('%')))
        size = TruncateToInteger(targetSize * (platform::LeadingNumber(text.left(text.size() - 1)) / 100));
    if (size == 0)
        size = targetSize;
    return size;
}

QImage NewPicture(int64_t width, int64_t height)
{
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw TooLarge();
    picture.fill(Qt::transparent);
    return picture;
}

void RenderRoot(platform::Graphics &g, const XMLNode &svg, Matrix &root, int64_t destX, int64_t destY,
                int64_t destWidth, int64_t destHeight, int64_t sourceX, int64_t sourceY, int64_t sourceWidth,
                int64_t sourceHeight, bool doubleResolution)
{
    int64_t m = RenderedSize(GetCIAttribute(svg, QStringLiteral("width")), g.Width());
    int64_t o = RenderedSize(GetCIAttribute(svg, QStringLiteral("height")), g.Height());

    QStringList fields = ViewBoxFields(GetCIAttribute(svg, QStringLiteral("viewbox")));
    if (fields.size() == 4) {
        const double vw = platform::LeadingNumber(fields[2]);
        const double vh = platform::LeadingNumber(fields[3]);
        // An empty or negative viewBox shows nothing, as in SVG; it would divide by zero below.
        if (!(vw > 0) || !(vh > 0))
            return;
        const double sx = double(m) / vw;
        const double sy = double(o) / vh;
        double s, tx, ty;
        if (sy > sx) {
            s = sx;
            tx = 0;
            ty = (double(o) - vh * s) / 2;
        } else {
            s = sy;
            tx = (double(m) - vw * s) / 2;
            ty = 0;
        }
        root = matrixMultiply(root, initTranslationMatrix(tx, ty));
        root = matrixMultiply(root, initScaleMatrix(s, s));
        // The viewBox's own origin is the top-left corner.
        root = matrixMultiply(root, initTranslationMatrix(-platform::LeadingNumber(fields[0]),
                                                          -platform::LeadingNumber(fields[1])));
        SetViewport(vw, vh);
    } else {
        SetViewport(double(m), double(o));
    }

    // Drawn at size with antialiasing: supersampling would cost four times the pixels and a
    // smoothing pass for edges no closer to the shapes' own.
    const double k = doubleResolution ? 2 : 1;
    if (doubleResolution) {
        m *= 2;
        o *= 2;
    }
    // A negative percentage leaves nothing to draw.
    if (m < 1 || o < 1)
        return;
    if (m > 4 * kMaxPictureSide || o > 4 * kMaxPictureSide || m * o > kMaxIntermediatePixels)
        throw TooLarge();
    QImage intermediate = NewPicture(m, o);
    {
        platform::Graphics gi(&intermediate);
        gi.SetAntiAlias(true);
        // The root's placement is made above; its children are drawn as a group's.
        const ElementSetup element = SetUpElement(svg, matrixMultiply(initScaleMatrix(k, k), root), StyleItem());
        for (int i = 0; i < svg.ChildCount(); ++i)
            renderNode(svg.Child(i), gi, element.matrix, element.style);
    }
    const QImage &scaled = intermediate;
    const double dw = destWidth == kOwnSize ? scaled.width() : double(destWidth);
    const double dh = destHeight == kOwnSize ? scaled.height() : double(destHeight);
    const double sw = sourceWidth == kOwnSize ? scaled.width() : double(sourceWidth);
    const double sh = sourceHeight == kOwnSize ? scaled.height() : double(sourceHeight);
    g.Painter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.DrawPicture(scaled, double(destX), double(destY), dw, dh, double(sourceX), double(sourceY), sw, sh);
}

} // namespace

void resetWorkBudget()
{
    tWorkLeft = kWorkBudget;
}

void spendWork(int64_t units)
{
    tWorkLeft -= units;
    if (tWorkLeft < 0)
        throw SVGException(5, QStringLiteral("SVG drawing too complex."));
}

QImage ScalePicture(const QImage &pic, int64_t width, int64_t height)
{
    return pic.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void renderXML(platform::Graphics &g, const XMLNode &document, int64_t destX, int64_t destY, int64_t destWidth,
               int64_t destHeight, int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight,
               bool doubleResolution)
{
    mClasses = StyleSheet();
    resetWorkBudget();
    // Paint may refer to any element of the document by its id, for as long as it is rendered.
    IndexElementIds(document);
    struct Forget {
        ~Forget() { tElementsById.clear(); }
    } forget;
    Matrix root = initIdentityMatrix();
    for (int i = 0; i < document.ChildCount(); ++i) {
        const XMLNode &node = document.Child(i);
        if (platform::SameText(node.Name, QStringLiteral("svg")))
            RenderRoot(g, node, root, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                       sourceHeight, doubleResolution);
    }
}

QImage loadImage(const QString &href)
{
    const qsizetype comma = href.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QImage();
    const QByteArray bytes = QByteArray::fromBase64(href.mid(comma + 1).toLatin1());
    QImage decoded = QImage::fromData(bytes);
    if (decoded.isNull())
        throw RenderError(QStringLiteral("The embedded image could not be read."));
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<Picture> MimeDataToSVGPicture(const QString &data)
{
    const QStringList fields = data.split(QLatin1Char(','));
    if (fields.size() < 2)
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(fields[1].toLatin1());
    const QString header = fields[0];
    if (!platform::StartsWithText(header, QStringLiteral("data:image/svg+xml"))
        && !platform::StartsWithText(header, QStringLiteral("data:text/xml"))) {
        QImage decoded = QImage::fromData(bytes);
        if (decoded.isNull())
            return std::nullopt;
        return Picture(decoded.width(), decoded.height(), {decoded});
    }

    XMLNode::ParseResult parsed = XMLNode::ParseResult::Ok;
    std::unique_ptr<XMLNode> document = XMLNode::ParseDocument(bytes, &parsed);
    if (parsed == XMLNode::ParseResult::Malformed)
        throw SVGException(3, QStringLiteral("Malformed SVG XML."));
    if (parsed == XMLNode::ParseResult::TooComplex)
        throw SVGException(5, QStringLiteral("SVG drawing too complex."));

    const XMLNode *svg = FirstSvgElement(*document);
    if (!svg)
        return std::nullopt;
    const QString widthText = GetCIAttribute(*svg, QStringLiteral("width"));
    const QString heightText = GetCIAttribute(*svg, QStringLiteral("height"));
    int64_t w = IsNumeric(widthText) ? TruncateToInteger(platform::LeadingNumber(widthText)) : 0;
    int64_t h = IsNumeric(heightText) ? TruncateToInteger(platform::LeadingNumber(heightText)) : 0;
    if (w == 0 || h == 0) {
        // A viewBox of fewer than four fields gives no size rather than failing.
        const QStringList viewBox = ViewBoxFields(GetCIAttribute(*svg, QStringLiteral("viewbox")));
        if (viewBox.size() >= 4) {
            w = TruncateToInteger(platform::LeadingNumber(viewBox[2]));
            h = TruncateToInteger(platform::LeadingNumber(viewBox[3]));
        }
    }
    if (w == 0)
        w = 100;
    if (h == 0)
        h = 100;
    if (w < 1 || h < 1)
        return std::nullopt;
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        throw TooLarge();

    QImage bitmap1x = NewPicture(w, h);
    {
        platform::Graphics g(&bitmap1x);
        renderXML(g, *document, 0, 0, kOwnSize, kOwnSize, 0, 0, kOwnSize, kOwnSize, false);
    }
    QImage bitmap2x = NewPicture(2 * w, 2 * h);
    {
        platform::Graphics g(&bitmap2x);
        g.SetAntiAlias(true);
        renderXML(g, *document, 0, 0, 2 * w, 2 * h, 0, 0, kOwnSize, kOwnSize, true);
    }
    // Marked as the double-density representation only now, so it was drawn in its own pixels.
    bitmap2x.setDotsPerMeterX(bitmap2x.dotsPerMeterX() * 2);
    bitmap2x.setDotsPerMeterY(bitmap2x.dotsPerMeterY() * 2);
    bitmap2x.setDevicePixelRatio(2);
    return Picture(int(w), int(h), {bitmap1x, bitmap2x});
}

} // namespace DrawSVG
