#pragma once
#include <optional>

#include "controls/DictionaryInterface.h"
#include "controls/svg/Picture.h"
#include "platform/Canvas.h"

// The picture of an image property in the inspector: drawn scaled down into a grey frame, with the
// icon of what a press does while the pointer is over it (delete at the top-right corner when it holds
// a picture, edit in the middle when it is empty). Presses are its owner's business.
class Thumbnail : public platform::Canvas, public DictionaryInterface {
    Q_OBJECT
public:
    explicit Thumbnail(QWidget *parent = nullptr);

    // Decodes a data URI and shows it; text that is no picture empties the row, malformed SVG leaves
    // the picture as it was.
    void SetPicture(const QString &data);

    const std::optional<DrawSVG::Picture> &Picture() const { return mPicture; }
    bool MouseOver() const { return mMouseOver; }

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

protected:
    void MouseEnter() override;
    void MouseExit() override;
    void Paint(platform::Graphics &g) override;

private:
    void UpdateHelpTag();

    Dictionary mDictionary;
    bool mMouseOver = false;
    std::optional<DrawSVG::Picture> mPicture;
};
