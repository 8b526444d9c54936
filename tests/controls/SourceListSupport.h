#pragma once
#include <QStringList>
#include <memory>

#include "TestWindow.h"
#include "controls/NQSourceList.h"
#include "platform/WindowControls.h"

// A source list opened in its own window, with helpers to build trees and read its rows.
struct SourceListHost {
    explicit SourceListHost(int width = 180, int height = 400) : window(width + 20, height + 20)
    {
        list = new NQSourceList(window.get());
        list->setFrameShape(QFrame::NoFrame);
        list->setGeometry(0, 0, width, height);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        list->setFont(font);
        platform::WindowControls::OpenControls(window.get());
    }

    static NQSourceListItem::Picture Icon(int width = 16, QColor color = Qt::darkGreen)
    {
        QImage image(width, 16, QImage::Format_ARGB32);
        image.fill(color);
        return std::make_shared<const QImage>(image);
    }

    static NQSourceListItem::Ptr Node(const QString &name, bool withIcon = true)
    {
        auto node = NQSourceListItem::New();
        node->Name = name;
        if (withIcon)
            node->Icon = Icon();
        return node;
    }

    // The first cell of every row.
    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < list->ListCount(); ++r)
            rows << list->Cell(r, 0);
        return rows;
    }

    // Adds an item by section name with both level indexes given as asked.
    NQSourceListItem::Ptr Add(const QString &name, const QString &section, int l1 = -1, int l2 = -1)
    {
        auto node = Node(name);
        list->AppendItem(node, section, l1, l2);
        return node;
    }

    TestWindow window;
    NQSourceList *list = nullptr;
};
