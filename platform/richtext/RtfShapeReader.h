#pragma once

#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfShape.h"
#include "platform/richtext/RtfState.h"

#include <QSizeF>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

class RtfPictureStore;

// Reads the drawings of rich text: shapes (\shp, \shpgrp), of whose properties ({\sp{\sn name}{\sv
// value}}) only the picture (pib) is read, the rest being instructions for drawing them, never text;
// and pictures (\pict), in the text or in a shape. Writers put a picture in several places for readers
// of several ages; once one is shown, the others are skipped: \nonshppict after a \shppict that
// showed one, and the result (\shprslt) of a shape that showed its own.
class RtfShapeReader {
public:
    // Shapes inside groups of shapes inside ... ; deeper ones are skipped whole.
    static constexpr size_t kMaxShapeNesting = 16;

    // A picture taken into the store: its resource name and the size to show it at; anchored when it
    // is a shape's, to be shown where the shape is anchored.
    struct Shown {
        QString name;
        QSizeF size;
        bool anchored = false;
    };

    // Each returns false when the group it begins is to be skipped.
    bool OpenShape(RtfGroupState& state);
    bool OpenProperty(RtfKeyword keyword, RtfGroupState& state);
    bool OpenResult(const RtfGroupState& state) const;
    // A shape's text (\shptxt) is shown, in a text box.
    void TextBoxShown() { ++textBoxesShown_; }
    void AppendPropertyName(std::string_view bytes, const RtfGroupState& state);
    void OnShapeWord(RtfKeyword keyword, int value, const RtfGroupState& state);

    // \shppict begins in this group, and \nonshppict follows it.
    void OpenPreferred(RtfGroupState& state) const { state.picturesBeforePreferred = picturesShown_; }
    bool OpenFallback() { return !std::exchange(preferredShown_, false); }
    // A \nonshppict in a later paragraph is no fallback of an earlier \shppict.
    void ParagraphEnded() { preferredShown_ = false; }

    void OpenPicture() { picture_ = RtfPicture(); }
    void OnPictureWord(RtfKeyword keyword, int value);
    void AppendPictureHex(std::string_view text) { picture_.AppendHex(text); }
    void AppendPictureBinary(std::string_view bytes) { picture_.AppendBinary(bytes); }
    // The picture read ends in the text (destination Text) or in a shape's pib; elsewhere it is
    // dropped, and so is a picture that cannot be shown or finds the store full.
    std::optional<Shown> ClosePicture(const RtfGroupState& outer, RtfPictureStore& pictures);

    // A shape or a \shppict ends with the group that began it.
    void GroupClosed(const RtfGroupState& closing, const RtfGroupState& outer);

private:
    std::vector<RtfShape> shapes_;  // the shapes open, outermost first
    RtfPicture picture_;
    int picturesShown_ = 0;
    int textBoxesShown_ = 0;
    bool preferredShown_ = false;  // the last \shppict showed a picture: skip its fallback
};
