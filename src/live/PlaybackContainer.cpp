#include "live/PlaybackContainer.h"

PlaybackContainer::PlaybackContainer(QWidget *parent) : LiveContainer(parent), mPlaybackView(new QVPlaybackView)
{
    SetView(mPlaybackView);
    connect(mPlaybackView, &QVPlaybackView::SizeChanged, this, &PlaybackContainer::ViewSizeChanged);
}
