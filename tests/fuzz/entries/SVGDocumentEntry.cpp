/*
 * Wraps arbitrary bytes as a base64 SVG data URI, has DrawSVG make a picture of it, and fails if
 * that picture is wider or higher than kMaxPictureSide. No picture, or one of the two DrawSVG
 * exceptions, is an ordinary answer to a bad document; other exceptions are not caught here.
 */
#include "FuzzEntries.h"
#include "controls/svg/DrawSVG.h"

namespace FuzzEntries {

// An SVG document of a palette image or a layout's image value, as the data URI it travels in.
bool SVGDocument(const uint8_t *data, size_t size)
{
    // Comes first because Qt's font handling needs an application object, and a document may hold
    // text.
    EnsureApplication();
    const QByteArray svg = Bytes(data, size);
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing and zero bytes or broken
    // UTF-8 reach the decoder unchanged.
    const QString uri = QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toBase64());
    try {
        const std::optional<DrawSVG::Picture> picture = DrawSVG::MimeDataToSVGPicture(uri);
        if (picture) {
            // A picture made is never larger than the caps allow.
            if (picture->Width() > DrawSVG::kMaxPictureSide || picture->Height() > DrawSVG::kMaxPictureSide)
                return false;
        }
    } catch (const DrawSVG::SVGException &) {
    } catch (const DrawSVG::RenderError &) {
    }
    return true;
}

QList<QByteArray> SVGDocumentSeeds()
{
    // Each seed leads into another part of the drawing code: shapes, style sheet with transforms,
    // path commands, point lists, text and an embedded image.
    return {
        "<svg width='24' height='24'><rect width='24' height='24' fill='red'/></svg>",
        "<svg width='100' height='100' viewBox='0 0 200 100'><circle cx='50' cy='50' r='40' stroke='#00f' "
        "stroke-width='3' fill='none'/><ellipse cx='150' cy='50' rx='30' ry='10'/></svg>",
        "<svg width='10' height='10'><style type='text/css'>rect{fill:blue} .a{stroke:red}</style>"
        "<g transform='rotate(30) translate(2,3) scale(0.5) skewX(10)'><rect class='a' width='10' height='10'/></g></svg>",
        "<svg width='64' height='32' viewBox='0 0 64 32'><path d='M 0 0 L 10 10 H 20 V 5 C 1 2 3 4 5 6 "
        "S 7 8 9 10 Q 1 1 2 2 T 3 3 A 5 5 0 1 1 20 20 Z m 1 1 l 2 2 z'/></svg>",
        "<svg width='20' height='20'><polygon points='1,1 10,1 5,9'/><polyline points='0 0 5 5 9 0' "
        "style='fill:none;stroke:black'/><line x1='0' y1='0' x2='20' y2='20'/></svg>",
        "<svg width='30' height='10'><text x='1' y='8' font-size='8' fill='#333'>Go</text></svg>",
        "<svg width='50%' height='50%' viewBox='10 10 24 24'><image width='4' height='4' "
        "href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='/></svg>",
    };
}

} // namespace FuzzEntries
