#include "panels/ConfigRefusal.h"

#include "support/DeferredNotice.h"

namespace ConfigRefusal {

void Tell(QObject *context, const QString &file, const QStringList &keyPaths)
{
    QStringList quoted;
    for (const QString &path : keyPaths)
        quoted.append(u'"' + path + u'"');
    DeferredNotice::Tell(
        context, QStringLiteral("The change could not be made."),
        QStringLiteral("The settings file \"%1\" cannot hold the value of %2: a setting of another kind is in its "
                       "way, or the text has a character the file cannot hold. Nothing of the change was kept.")
            .arg(file.startsWith(u'/') ? file.mid(1) : file, quoted.join(QStringLiteral(", "))));
}

} // namespace ConfigRefusal
