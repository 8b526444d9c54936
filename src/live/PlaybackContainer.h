#pragma once
#include "live/LiveContainer.h"
#include "live/QVPlaybackView.h"

// The container of the Playbacks page: one playback view.
class PlaybackContainer : public LiveContainer {
    Q_OBJECT
public:
    explicit PlaybackContainer(QWidget *parent = nullptr);
    QVPlaybackView *PlaybackView() const { return mPlaybackView; }

private:
    QVPlaybackView *mPlaybackView;
};
