#include "controls/svg/DrawSVGElement.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Graphics.h"

#include <cstring>
#include <mutex>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace DrawSVG {

SVGException::SVGException(int errorNumber, const QString &message)
    : std::runtime_error(message.toStdString()), ErrorNumber(errorNumber), Message(message)
{
}

RenderError::RenderError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

thread_local int64_t tWorkBudget = kWorkBudget;
thread_local int64_t tWorkLeft = kWorkBudget;

// The plan being recorded, and the work counted since its last shape.
thread_local DrawingPlan *tRecording = nullptr;
thread_local int64_t tRecordedWork = 0;

struct NotRecordable {};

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

// A number read as LeadingNumber reads it, without its copies when the text is one plain number.
double FieldNumber(QStringView field)
{
    NumberScanner scan(field);
    double value = 0;
    if (scan.ReadNumber(value) && scan.AtEnd())
        return value;
    return platform::LeadingNumber(field.toString());
}

// The viewBox's four numbers, read from the fields of ViewBoxFields; false for any other count.
bool ViewBoxNumbers(const QString &viewBox, std::array<double, 4> &box)
{
    auto separator = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
               || c == QLatin1Char('\r');
    };
    const QStringView text = QStringView(viewBox).trimmed();
    int count = 0;
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && separator(text[i]))
            ++i;
        if (i >= text.size())
            break;
        qsizetype end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        if (count == 4)
            return false;
        box[size_t(count++)] = FieldNumber(text.mid(i, end - i));
        i = end;
    }
    return count == 4;
}

const XMLNode *FirstSvgElement(const XMLNode &document)
{
    for (int i = 0; i < document.ChildCount(); ++i) {
        if (platform::SameText(document.Child(i).Name, QStringLiteral("svg")))
            return &document.Child(i);
    }
    return nullptr;
}

// The root's width or height as RenderedSize reads it: a number of pixels, or a percentage.
void ReadRootSize(const QString &attribute, double &value, bool &percent)
{
    const QString text = attribute.trimmed();
    value = 0;
    percent = false;
    if (text.isEmpty())
        return;
    if (IsNumeric(text)) {
        value = FieldNumber(text);
    } else if (text.endsWith(QLatin1Char('%'))) {
        value = platform::LeadingNumber(text.left(text.size() - 1));
        percent = true;
    }
}

// The rendered width or height of the root: a number, a percentage of the target's size, or the target's size.
int64_t RenderedSize(double value, bool percent, int targetSize)
{
    const int64_t size = TruncateToInteger(percent ? targetSize * (value / 100) : value);
    return size == 0 ? targetSize : size;
}

// From this size on a picture takes memory of its own from the system, in large pages: the first
// touch of each fresh page costs a fault, and for a picture a few thousand pixels a side those
// faults are most of its rendering. For the same reason the memory of the last large pictures to
// go is kept for the next ones; meanwhile the system may take it back if it runs short.
constexpr size_t kOwnMemoryBytes = size_t(4) << 20;
constexpr size_t kSpareBlocks = 2;

#ifdef __linux__
struct Block {
    void *memory = nullptr;
    size_t bytes = 0;
};

std::mutex sSpareMutex;
std::vector<Block> &SpareBlocks()
{
    static std::vector<Block> spare;
    return spare;
}

// A cleared block of at least bytes; null when the system has none.
void *TakeBlock(size_t bytes, size_t &mapped)
{
    {
        std::lock_guard<std::mutex> lock(sSpareMutex);
        std::vector<Block> &spare = SpareBlocks();
        // A spare block fits when it is not much larger than asked for.
        auto fit = spare.end();
        for (auto it = spare.begin(); it != spare.end(); ++it) {
            if (it->bytes >= bytes && it->bytes <= 2 * bytes && (fit == spare.end() || it->bytes < fit->bytes))
                fit = it;
        }
        if (fit != spare.end()) {
            const Block block = *fit;
            spare.erase(fit);
            mapped = block.bytes;
            // Pages the system took back read as zero; the others still hold the old picture.
            std::memset(block.memory, 0, bytes);
            return block.memory;
        }
    }
    void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    madvise(memory, bytes, MADV_HUGEPAGE);
    mapped = bytes;
    return memory;
}

void GiveBlock(void *info)
{
    std::unique_ptr<Block> block(static_cast<Block *>(info));
    std::lock_guard<std::mutex> lock(sSpareMutex);
    std::vector<Block> &spare = SpareBlocks();
    if (spare.size() >= kSpareBlocks) {
        munmap(spare.front().memory, spare.front().bytes);
        spare.erase(spare.begin());
    }
    madvise(block->memory, block->bytes, MADV_FREE);
    spare.push_back(*block);
}
#endif

QImage NewPicture(int64_t width, int64_t height)
{
#ifdef __linux__
    const size_t bytes = size_t(width) * size_t(height) * 4;
    size_t mapped = 0;
    if (width > 0 && height > 0 && bytes >= kOwnMemoryBytes) {
        if (void *memory = TakeBlock(bytes, mapped)) {
            QImage picture(static_cast<uchar *>(memory), int(width), int(height), qsizetype(width) * 4,
                           QImage::Format_ARGB32_Premultiplied, GiveBlock, new Block{memory, mapped});
            if (!picture.isNull())
                return picture;
            GiveBlock(new Block{memory, mapped});
        }
    }
#endif
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw TooLarge();
    picture.fill(Qt::transparent);
    return picture;
}

// The root's children walked once with shapes going into a plan in the root's own units; null when
// one of them draws otherwise.
std::shared_ptr<DrawingPlan> RecordPlan(const XMLNode &svg, platform::Graphics &g)
{
    auto plan = std::make_shared<DrawingPlan>();
    struct Stop {
        ~Stop()
        {
            tRecording = nullptr;
            tRecordedWork = 0;
        }
    } stop;
    tRecording = plan.get();
    tRecordedWork = 0;
    try {
        const ElementSetup element = SetUpElement(svg, initIdentityMatrix(), StyleItem());
        for (int i = 0; i < svg.ChildCount(); ++i)
            renderNode(svg.Child(i), g, element.matrix, element.style);
    } catch (const NotRecordable &) {
        return nullptr;
    }
    plan->workAfter = tRecordedWork;
    return plan;
}

void ReplayPlan(platform::Graphics &g, const DrawingPlan &plan, const Matrix &placement)
{
    const PainterState saved(g.ShapePainter());
    const QTransform t = ToTransform(placement);
    for (const ShapeOp &op : plan.ops) {
        spendWork(op.workBefore);
        DrawShapeOp(g, op, op.transform * t, saved.transform, true);
    }
    spendWork(plan.workAfter);
}

// The plan of the root for the current edition of the documents: recorded at the first drawing,
// null when the root must be walked.
const DrawingPlan *PlanOf(const XMLNode &svg, platform::Graphics &g)
{
    XMLNode::RenderCache &cache = svg.Cache();
    const uint64_t edition = XMLNode::Edition();
    if (cache.planEdition != edition) {
        cache.plan.reset();
        cache.planRefused = false;
        cache.planEdition = edition;
    }
    if (!cache.plan && !cache.planRefused) {
        cache.plan = RecordPlan(svg, g);
        cache.planRefused = !cache.plan;
        // The recording charged the work; the drawing that follows charges it again from the start.
        resetWorkBudget();
        mClasses = StyleSheet();
    }
    return cache.plan.get();
}

void RenderRoot(platform::Graphics &g, const XMLNode &svg, Matrix &root, int64_t destX, int64_t destY,
                int64_t destWidth, int64_t destHeight, int64_t sourceX, int64_t sourceY, int64_t sourceWidth,
                int64_t sourceHeight, bool doubleResolution)
{
    XMLNode::RenderCache &cache = svg.Cache();
    if (!cache.rootRead) {
        ReadRootSize(GetCIAttribute(svg, QStringLiteral("width")), cache.rootSize[0], cache.rootPercent[0]);
        ReadRootSize(GetCIAttribute(svg, QStringLiteral("height")), cache.rootSize[1], cache.rootPercent[1]);
        cache.rootHasViewBox = ViewBoxNumbers(GetCIAttribute(svg, QStringLiteral("viewbox")), cache.rootViewBox);
        cache.rootRead = true;
    }
    int64_t m = RenderedSize(cache.rootSize[0], cache.rootPercent[0], g.Width());
    int64_t o = RenderedSize(cache.rootSize[1], cache.rootPercent[1], g.Height());

    const std::array<double, 4> &box = cache.rootViewBox;
    if (cache.rootHasViewBox) {
        const double vw = box[2];
        const double vh = box[3];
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
        // Scaled by s and moved by (tx, ty), the viewBox's own origin at the top-left corner.
        root = initMatrix(s, 0, 0, s, tx - s * box[0], ty - s * box[1]);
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
    // The root's placement is made above; its children are drawn as a group's.
    const Matrix placement = matrixMultiply(initScaleMatrix(k, k), root);
    const DrawingPlan *plan = PlanOf(svg, g);
    auto renderChildren = [&](platform::Graphics &target) {
        if (plan) {
            ReplayPlan(target, *plan, placement);
            return;
        }
        target.SetAntiAlias(true);
        // Text starts from the font of a new picture, whatever g's is.
        QFont font;
        font.setPixelSize(12);
        if (target.Font() != font)
            target.SetFont(font);
        const ElementSetup element = SetUpElement(svg, placement, StyleItem());
        for (int i = 0; i < svg.ChildCount(); ++i)
            renderNode(svg.Child(i), target, element.matrix, element.style);
    };
    const double dw = destWidth == kOwnSize ? double(m) : double(destWidth);
    const double dh = destHeight == kOwnSize ? double(o) : double(destHeight);
    const double sw = sourceWidth == kOwnSize ? double(m) : double(sourceWidth);
    const double sh = sourceHeight == kOwnSize ? double(o) : double(sourceHeight);
    if (sourceX == 0 && sourceY == 0 && sw == double(m) && sh == double(o) && dw == double(m) && dh == double(o)) {
        // The picture would be copied pixel for pixel: drawn straight onto g within its rectangle,
        // the same result without a second picture to make, clear and copy.
        QPainter *p = g.ShapePainter();
        // A picture that fills all of g is drawn on g itself, with no clip: quicker to set up and to draw.
        const bool whole = destX == 0 && destY == 0 && m == g.Width() && o == g.Height() && !p->hasClipping();
        // A plan puts back what it changes.
        if (whole && plan) {
            ReplayPlan(g, *plan, placement);
            return;
        }
        p->save();
        struct Restore {
            QPainter *painter;
            ~Restore() { painter->restore(); }
        } restore{p};
        if (whole) {
            const QFont font = g.Font();
            struct RestoreFont {
                platform::Graphics &g;
                const QFont &font;
                ~RestoreFont()
                {
                    if (g.Font() != font)
                        g.SetFont(font);
                }
            } restoreFont{g, font};
            renderChildren(g);
            return;
        }
        p->translate(double(destX), double(destY));
        p->setClipRect(QRectF(0, 0, double(m), double(o)), Qt::IntersectClip);
        platform::Graphics direct(p, int(m), int(o));
        renderChildren(direct);
        return;
    }
    QImage intermediate = NewPicture(m, o);
    {
        platform::Graphics gi(&intermediate);
        renderChildren(gi);
    }
    const QImage &scaled = intermediate;
    g.ShapePainter()->setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.DrawPicture(scaled, double(destX), double(destY), dw, dh, double(sourceX), double(sourceY), sw, sh);
}

} // namespace

void resetWorkBudget()
{
    tWorkLeft = tWorkBudget;
}

void setWorkBudget(int64_t units)
{
    tWorkBudget = units;
}

bool Recording()
{
    return tRecording != nullptr;
}

void RecordShape(ShapeOp op)
{
    op.workBefore = tRecordedWork;
    tRecordedWork = 0;
    tRecording->ops.push_back(std::move(op));
}

void RefuseRecording()
{
    throw NotRecordable{};
}

void spendWork(int64_t units)
{
    tWorkLeft -= units;
    if (tRecording)
        tRecordedWork += units;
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
    IndexElementIds(&document);
    struct Forget {
        ~Forget() { IndexElementIds(nullptr); }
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
