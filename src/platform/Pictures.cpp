#include "platform/Pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include "platform/LcdFont.h"

namespace platform::Pictures {

namespace {
struct Entry {
    std::function<QImage()> maker;
    QImage picture;
    bool made = false;
};

// The caption bar's background: a light vertical gradient with a highlight along the top.
QImage ListControlSprite()
{
    QImage sprite(8, 21, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sprite);
    QLinearGradient gradient(0, 0, 0, 21);
    gradient.setColorAt(0, QColor(0xFA, 0xFA, 0xFA));
    gradient.setColorAt(1, QColor(0xDC, 0xDC, 0xDC));
    painter.fillRect(sprite.rect(), gradient);
    painter.fillRect(0, 0, 8, 1, Qt::white);
    return sprite;
}

QHash<QString, Entry> &Registry()
{
    static QHash<QString, Entry> registry = [] {
        QHash<QString, Entry> builtIn;
        // The pictures the program ships; add new names here.
        builtIn.insert(QStringLiteral("LCD_5x8"), {[] { return LcdFont::Sheet(1); }, {}, false});
        builtIn.insert(QStringLiteral("LCD_10x16"), {[] { return LcdFont::Sheet(2); }, {}, false});
        builtIn.insert(QStringLiteral("LCD_15x24"), {[] { return LcdFont::Sheet(3); }, {}, false});
        builtIn.insert(QStringLiteral("List_Control_Sprite"), {ListControlSprite, {}, false});
        return builtIn;
    }();
    return registry;
}
} // namespace

const QImage &Named(const QString &name)
{
    static const QImage none;
    auto it = Registry().find(name);
    if (it == Registry().end())
        return none;
    if (!it->made) {
        it->made = true;
        it->picture = it->maker ? it->maker() : QImage();
    }
    return it->picture;
}

bool Exists(const QString &name)
{
    return Registry().contains(name);
}

void Register(const QString &name, std::function<QImage()> maker)
{
    Entry &entry = Registry()[name];
    if (!entry.made)
        entry.maker = std::move(maker);
}

QImage WithGreyMask(const QImage &colour, const QImage &mask, bool whiteIsClear)
{
    QImage result = colour.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(result.width(), grey.width());
    const int height = std::min(result.height(), grey.height());
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const auto *maskLine = y < height ? reinterpret_cast<const QRgb *>(grey.constScanLine(y)) : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            int alpha = maskLine && x < width ? 255 - qGray(maskLine[x]) : 0;
            if (whiteIsClear && (pixel & 0xFFFFFF) == 0xFFFFFF)
                alpha = 0;
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return result;
}

} // namespace platform::Pictures
