#pragma once
#include <QString>
#include <QStringList>

class QObject;

// Values a settings tree refused (a text with a NUL character, a path through a setting of another
// kind, a name the syntax has not): the change that made them is dropped as a whole, and the user
// hears of it once.
namespace ConfigRefusal {

// Tells, through the pages' one path for failures, that file (named inside the show, a leading "/" or
// not) could not take the values at keyPaths.
void Tell(QObject *context, const QString &file, const QStringList &keyPaths);

// Collects the key paths of one change whose values a tree refused.
class Refusals {
public:
    // taken, after remembering path when it is false.
    bool Took(bool taken, const QString &path)
    {
        if (!taken && !mPaths.contains(path))
            mPaths.append(path);
        return taken;
    }
    bool any() const { return !mPaths.isEmpty(); }
    const QStringList &paths() const { return mPaths; }
    void clear() { mPaths.clear(); }

private:
    QStringList mPaths;
};

} // namespace ConfigRefusal
