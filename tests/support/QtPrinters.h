/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they stand in the
 * global namespace beside the Qt types they print.
 */
#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QRect>
#include <QString>
#include <ostream>

// Readable failure messages for Qt values in GoogleTest assertions.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "bytes[" << bytes.size() << "] " << bytes.toHex(' ').toStdString();
}

// JSON as its compact text.
inline void PrintTo(const QJsonValue &value, std::ostream *os)
{
    // A document holds only an array or object at its top, so the value is wrapped and the
    // brackets cut off again: 5 becomes [5], then 5. Undefined would turn into null inside the
    // array, hence its own word.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    *os << (value.isUndefined() ? QByteArray("undefined") : text.mid(1, text.size() - 2)).toStdString();
}

inline void PrintTo(const QJsonObject &object, std::ostream *os)
{
    PrintTo(QJsonValue(object), os);
}

inline void PrintTo(const QJsonArray &array, std::ostream *os)
{
    PrintTo(QJsonValue(array), os);
}

inline void PrintTo(const QPoint &point, std::ostream *os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

// Size first, then the top left corner.
inline void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << rect.width() << 'x' << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}
