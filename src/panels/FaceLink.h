#pragma once
#include <QObject>
#include <QPointer>

// One narrow face of a device (its commands, its status) held beyond one call. When what stands
// behind the face is a QObject the link notices it going and then answers none.
template <class Face>
class FaceLink {
public:
    FaceLink(Face *face = nullptr) { Set(face); }
    FaceLink &operator=(Face *face)
    {
        Set(face);
        return *this;
    }

    Face *Get() const { return mTracked && !mObject ? nullptr : mFace; }
    // What stands behind the face as an object, while it lives; none for one that is no object.
    QObject *Object() const { return mObject; }

private:
    void Set(Face *face)
    {
        mFace = face;
        mObject = dynamic_cast<QObject *>(face);
        mTracked = mObject != nullptr;
    }

    Face *mFace = nullptr;
    QPointer<QObject> mObject;
    bool mTracked = false;
};
