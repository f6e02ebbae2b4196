// Feeds arbitrary bytes to the GIF reader; only EInvalidGraphic may come out, and a picture it
// accepts converts to an image of its own size.
#include "FuzzPictureReader.h"
#include "platform/pictures/GIFImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPictureReader<TGIFImage, EInvalidGraphic>(data, size, ConvertsAtItsOwnSize<TGIFImage>);
}
