/*
 * Joins the parts in a fixed order, leaving out the quotes or " of " when their part is empty.
 */
#include "panels/RecordTitle.h"

QString RecordTitle(const QString &kind, const QString &number, const QString &name, const QString &within)
{
    QString title = kind + u' ' + number;
    if (!name.isEmpty())
        title += QStringLiteral(" \"") + name + u'"';
    if (!within.isEmpty())
        title += QStringLiteral(" of ") + within;
    return title;
}
