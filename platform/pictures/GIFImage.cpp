#include "platform/pictures/GIFImage.h"

#include "platform/base/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

// Only the first frame is read: giflib's DGifSlurp would decode every frame into memory it
// allocates from sizes in the file before we could check them, so we walk the records ourselves
// and decode the first frame line by line into the screen.
namespace {

struct MemoryInput {
    const QByteArray& bytes;
    qsizetype position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* target, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const qsizetype count = std::clamp<qsizetype>(input->bytes.size() - input->position, 0, length);
    std::memcpy(target, input->bytes.constData() + input->position, size_t(count));
    input->position += count;
    return int(count);
}

[[noreturn]] void ThrowGifError(int code) {
    const char* message = GifErrorString(code);
    throw EInvalidGraphic(message ? QString::fromUtf8(message) : QStringLiteral("GIF error %1").arg(code));
}

void Check(GifFileType* gif, int result) {
    if (result == GIF_ERROR) ThrowGifError(gif->Error);
}

void CheckArea(int width, int height) {
    if (qint64(width) * qint64(height) > TGIFImage::kMaxPixels) ThrowGifError(D_GIF_ERR_NOT_ENOUGH_MEM);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

GifFile OpenGif(MemoryInput& input) {
    int error = 0;
    GifFile gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) ThrowGifError(error);
    return gif;
}

// Reads one extension; a well-formed graphic control block replaces the one given.
GraphicsControlBlock ReadExtension(GifFileType* gif, GraphicsControlBlock control) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &code, &block));
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4) DGifExtensionToGCB(4, block + 1, &control);
    while (block != nullptr) Check(gif, DGifGetExtensionNext(gif, &block));
    return control;
}

// Colours the frame's indices may hold. Indices the colour map does not reach are black, so a
// damaged file cannot make us read past the map.
std::array<QRgb, 256> Palette(const ColorMapObject& colours, int transparentIndex) {
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    const int count = std::clamp(colours.ColorCount, 0, 256);
    for (int i = 0; i < count; ++i)
        palette[size_t(i)] = qRgb(colours.Colors[i].Red, colours.Colors[i].Green, colours.Colors[i].Blue);
    if (transparentIndex >= 0 && transparentIndex < 256) palette[size_t(transparentIndex)] = qRgba(0, 0, 0, 0);
    return palette;
}

// The frame row that each stored line fills: interlaced frames store every eighth row from 0,
// then every eighth from 4, every fourth from 2 and every second from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int row = 0; row < height; ++row) rows.push_back(row);
        return rows;
    }
    constexpr int kStarts[] = {0, 4, 2, 1};
    constexpr int kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStarts[pass]; row < height; row += kSteps[pass]) rows.push_back(row);
    }
    return rows;
}

// Copies the part of one frame line that falls on the screen.
void PaintLine(QImage& screen, const std::array<QRgb, 256>& palette, const std::vector<GifPixelType>& line, int left,
               int y) {
    if (y >= screen.height() || left >= screen.width()) return;
    auto* target = reinterpret_cast<QRgb*>(screen.scanLine(y)) + left;
    const int visible = std::min(int(line.size()), screen.width() - left);
    for (int x = 0; x < visible; ++x) target[x] = palette[line[size_t(x)]];
}

QImage RenderFrame(GifFileType* gif, const GraphicsControlBlock& control) {
    Check(gif, DGifGetImageDesc(gif));
    const GifImageDesc frame = gif->Image;
    CheckArea(frame.Width, frame.Height);
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) ThrowGifError(D_GIF_ERR_NO_COLOR_MAP);
    QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    if (screen.isNull()) ThrowGifError(D_GIF_ERR_NOT_ENOUGH_MEM);
    screen.fill(Qt::transparent);
    if (frame.Width <= 0) return screen;
    const std::array<QRgb, 256> palette = Palette(*colours, control.TransparentColor);
    std::vector<GifPixelType> line(size_t(frame.Width));
    for (int row : RowOrder(frame.Height, frame.Interlace)) {
        Check(gif, DGifGetLine(gif, line.data(), frame.Width));
        PaintLine(screen, palette, line, frame.Left, frame.Top + row);
    }
    return screen;
}

QImage DecodeFirstFrame(const QByteArray& bytes) {
    MemoryInput input{bytes};
    const GifFile gif = OpenGif(input);
    CheckArea(gif->SWidth, gif->SHeight);
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        Check(gif.get(), DGifGetRecordType(gif.get(), &type));
        if (type == TERMINATE_RECORD_TYPE) return {};
        if (type == EXTENSION_RECORD_TYPE) control = ReadExtension(gif.get(), control);
        if (type == IMAGE_DESC_RECORD_TYPE)
            return gif->SWidth > 0 && gif->SHeight > 0 ? RenderFrame(gif.get(), control) : QImage();
    }
}

}  // namespace

QImage TGIFImage::Decode(const QByteArray& bytes) const { return DecodeFirstFrame(bytes); }
