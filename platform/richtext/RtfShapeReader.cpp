/*
 * Keeps the open shapes as a stack that groups refer to by index, and carries one picture at a
 * time from its words and data to the store. The counts of pictures and text boxes shown only
 * grow; a shape or a \shppict compares them with the values noted when it began to tell whether it
 * showed anything. GroupClosed has to see a group together with the one around it, since shapes
 * leave the stack only there.
 */
#include "platform/richtext/RtfShapeReader.h"

#include "platform/richtext/RtfPictureStore.h"

#include <utility>

bool RtfShapeReader::OpenShape(RtfGroupState& state) {
    if (shapes_.size() >= kMaxShapeNesting) return false;
    RtfShape shape;
    // Read before state.shape is overwritten below: an index already there means that this shape
    // stands inside another.
    shape.inGroup = state.shape >= 0;
    shape.picturesBefore = picturesShown_;
    shape.textBoxesBefore = textBoxesShown_;
    state.shape = int(shapes_.size());
    shapes_.push_back(shape);
    return true;
}

bool RtfShapeReader::OpenProperty(RtfKeyword keyword, RtfGroupState& state) {
    if (state.shape < 0) return false;
    RtfShape& shape = shapes_[size_t(state.shape)];
    switch (keyword) {
    case RtfKeyword::ShapeInstance: state.destination = RtfDestination::ShapeInstance; break;
    // Without this, a value that comes with no name would be judged by the name of the property
    // before it.
    case RtfKeyword::ShapeProperty: shape.propertyName.clear(); break;
    case RtfKeyword::ShapePropertyName: state.destination = RtfDestination::ShapePropertyName; break;
    case RtfKeyword::ShapePropertyValue:
        if (shape.propertyName != QLatin1String("pib")) return false;
        state.destination = RtfDestination::ShapePicture;
        break;
    default: break;
    }
    return true;
}

bool RtfShapeReader::OpenResult(const RtfGroupState& state) const {
    if (state.shape < 0) return true;
    const RtfShape& shape = shapes_[size_t(state.shape)];
    // A shape begun after 2 pictures whose own pib makes the count 3 fails the first test, so its
    // result is skipped. A result outside any shape is read.
    return picturesShown_ <= shape.picturesBefore && textBoxesShown_ <= shape.textBoxesBefore;
}

void RtfShapeReader::AppendPropertyName(std::string_view bytes, const RtfGroupState& state) {
    if (state.shape < 0) return;
    QString& name = shapes_[size_t(state.shape)].propertyName;
    // A piece that would take the name past 32 characters is left out whole, which bounds the name
    // whatever the input.
    if (name.size() + qsizetype(bytes.size()) <= RtfShape::kMaxPropertyName)
        name += QLatin1String(bytes.data(), qsizetype(bytes.size()));
}

void RtfShapeReader::OnShapeWord(RtfKeyword keyword, int value, const RtfGroupState& state) {
    if (state.destination != RtfDestination::ShapeInstance || state.shape < 0) return;
    RtfShape& shape = shapes_[size_t(state.shape)];
    switch (keyword) {
    case RtfKeyword::ShapeLeft: shape.left = value; break;
    case RtfKeyword::ShapeTop: shape.top = value; break;
    case RtfKeyword::ShapeRight: shape.right = value; break;
    case RtfKeyword::ShapeBottom: shape.bottom = value; break;
    default: break;
    }
}

void RtfShapeReader::OnPictureWord(RtfKeyword keyword, int value) {
    switch (keyword) {
    case RtfKeyword::PngBlip: picture_.SetFormat(RtfPicture::Format::Png); break;
    case RtfKeyword::JpegBlip: picture_.SetFormat(RtfPicture::Format::Jpeg); break;
    case RtfKeyword::EmfBlip: picture_.SetFormat(RtfPicture::Format::Emf); break;
    case RtfKeyword::WindowsMetafile: picture_.SetFormat(RtfPicture::Format::Wmf); break;
    case RtfKeyword::DeviceBitmap: picture_.SetFormat(RtfPicture::Format::Dib); break;
    case RtfKeyword::OtherPictureFormat: picture_.SetFormat(RtfPicture::Format::Unknown); break;
    case RtfKeyword::PictureWidth: picture_.SetNaturalWidth(value); break;
    case RtfKeyword::PictureHeight: picture_.SetNaturalHeight(value); break;
    case RtfKeyword::PictureGoalWidth: picture_.SetGoalWidth(value); break;
    case RtfKeyword::PictureGoalHeight: picture_.SetGoalHeight(value); break;
    case RtfKeyword::PictureScaleX: picture_.SetScaleX(value); break;
    case RtfKeyword::PictureScaleY: picture_.SetScaleY(value); break;
    default: break;
    }
}

// A picture in the text, or a shape's, shown in the shape's box where it gives one.
std::optional<RtfShapeReader::Shown> RtfShapeReader::ClosePicture(const RtfGroupState& outer,
                                                                  RtfPictureStore& pictures) {
    const bool anchored = outer.destination == RtfDestination::ShapePicture && outer.shape >= 0;
    if (outer.destination != RtfDestination::Text && !anchored) return {};
    if (anchored) picture_.SetBox(shapes_[size_t(outer.shape)].Box());
    // Taken out before the checks, so a picture refused below leaves no data behind in picture_.
    RtfPicture picture = std::exchange(picture_, RtfPicture());
    const QSizeF shown = picture.ShownSize();
    if (shown.isEmpty()) return {};
    QString name = pictures.Add(std::move(picture));
    if (name.isEmpty()) return {};
    // Counted only once the store has named it: a picture that failed must not suppress the
    // \nonshppict or \shprslt that could stand in for it.
    ++picturesShown_;
    return Shown{std::move(name), shown, anchored};
}

void RtfShapeReader::GroupClosed(const RtfGroupState& closing, const RtfGroupState& outer) {
    // Groups inside a shape inherit its index, so the two differ only where the group that began
    // it closes. With closing 1 and outer 0, the stack is cut to one entry, the outer shape.
    if (closing.shape >= 0 && closing.shape != outer.shape) shapes_.resize(size_t(closing.shape));
    // Decided only where the outermost \shppict ends: begun at 4 pictures and closed at 5, it
    // makes OpenFallback refuse the next \nonshppict.
    if (closing.picturesBeforePreferred >= 0 && outer.picturesBeforePreferred < 0)
        preferredShown_ = picturesShown_ > closing.picturesBeforePreferred;
}
