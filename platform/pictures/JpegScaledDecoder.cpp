#include "platform/pictures/JpegScaledDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h expects FILE and size_t to be declared before it

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr int kEighths = 8;
constexpr long kLibraryMemoryLimit = 256L << 20;

// libjpeg's fatal errors leave by longjmp, never by an exception through its C frames; the frames
// skipped hold only libjpeg's state and the caller's QImage, written through a pointer.
struct Decompression {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf escape;
};

[[noreturn]] void Leave(j_common_ptr info) { std::longjmp(static_cast<Decompression*>(info->client_data)->escape, 1); }
void Ignore(j_common_ptr, int) {}

int Scaled(int length, int eighths) { return (length * eighths + kEighths - 1) / kEighths; }

int EighthsFor(const QSize& source, const QSize& atLeast) {
    int eighths = 1;
    while (eighths < kEighths &&
           (Scaled(source.width(), eighths) < atLeast.width() || Scaled(source.height(), eighths) < atLeast.height()))
        ++eighths;
    return eighths;
}

bool HoldsInk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Huffman coding spends at least one bit on every block, so data with fewer bits than the picture
// has blocks is mostly missing: refused rather than decoded to grey.
bool DataSuffices(const jpeg_decompress_struct& info, qsizetype bytes) {
    qint64 blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += qint64(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks <= qint64(bytes) * 8;
}

bool Run(Decompression& d, const QByteArray& bytes, const QSize& atLeast, qint64 maxSourcePixels, QImage* image) {
    if (setjmp(d.escape) != 0) return false;
    j_decompress_ptr info = &d.info;
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = kLibraryMemoryLimit;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    const QSize source(int(info->image_width), int(info->image_height));
    if (qint64(source.width()) * source.height() > maxSourcePixels || !DataSuffices(*info, bytes.size())) return false;
    info->scale_num = unsigned(EighthsFor(source, atLeast));
    info->scale_denom = kEighths;
    const bool ink = HoldsInk(*info);
    info->out_color_space = ink ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != (ink ? 4 : 3)) return false;
    *image = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB888);
    if (image->isNull()) return false;
    JSAMPARRAY row = (*info->mem->alloc_sarray)(j_common_ptr(info), JPOOL_IMAGE, info->output_width * 4, 1);
    while (info->output_scanline < info->output_height) {
        uchar* rgb = image->scanLine(int(info->output_scanline));
        if (jpeg_read_scanlines(info, row, 1) != 1) return false;
        const JSAMPLE* in = row[0];
        if (!ink) {
            std::copy_n(in, info->output_width * 3, rgb);
            continue;
        }
        // Adobe stores ink inverted: each channel is its value times the inverted black.
        for (JDIMENSION x = 0; x < info->output_width; ++x, in += 4, rgb += 3)
            for (int channel = 0; channel < 3; ++channel) rgb[channel] = uchar(in[channel] * in[3] / 255);
    }
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

namespace JpegScaledDecoder {

QSize ScaledSize(const QSize& source, const QSize& atLeast) {
    const int eighths = EighthsFor(source, atLeast);
    return {Scaled(source.width(), eighths), Scaled(source.height(), eighths)};
}

QImage Decode(const QByteArray& bytes, const QSize& atLeast, qint64 maxSourcePixels) {
    Decompression decompression{};
    decompression.info.err = jpeg_std_error(&decompression.errors);
    decompression.errors.error_exit = Leave;
    decompression.errors.emit_message = Ignore;
    decompression.info.client_data = &decompression;
    QImage image;
    const bool decoded = Run(decompression, bytes, atLeast, maxSourcePixels, &image);
    jpeg_destroy_decompress(&decompression.info);
    return decoded ? image : QImage();
}

}  // namespace JpegScaledDecoder
