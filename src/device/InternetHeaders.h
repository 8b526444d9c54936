#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>

// Header lines of an HTTP request or reply. Names compare without regard to case.
class InternetHeaders {
public:
    // Replaces every line of that name with one line, or adds it.
    void SetHeader(const QByteArray &name, const QByteArray &value);
    void AppendHeader(const QByteArray &name, const QByteArray &value);
    void DeleteHeader(const QByteArray &name);
    // The value of the first line of that name; empty when there is none.
    QByteArray Value(const QByteArray &name) const;
    // The values of every line of that name, in order.
    QList<QByteArray> Values(const QByteArray &name) const;
    bool Has(const QByteArray &name) const;
    qsizetype Count() const { return mLines.size(); }
    // "name: value" lines joined by CR LF, no CR LF after the last.
    QByteArray Source() const;

private:
    QList<QPair<QByteArray, QByteArray>> mLines;
};
