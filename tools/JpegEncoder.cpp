/*
 * Compresses an image to JPEG bytes in memory by taking libjpeg through its required order: error
 * handler, create, destination, parameters, start, scanlines, finish. One Compressor holds the
 * library state and output buffer for a call, so an exception thrown from the error hook during
 * encoding releases both as the stack unwinds.
 */
#include "JpegEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <string>

namespace {

// libjpeg's default handler ends the process; turn its errors into exceptions instead.
[[noreturn]] void ThrowJpegError(j_common_ptr compressor) {
    char message[JMSG_LENGTH_MAX];
    (*compressor->err->format_message)(compressor, message);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
}

// Owns the compressor and the memory buffer libjpeg allocates for its output.
struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor() {
        // The error manager goes in first because jpeg_create_compress already reports its
        // failures through it.
        info.err = jpeg_std_error(&errors);
        errors.error_exit = ThrowJpegError;
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

void WriteScanlines(jpeg_compress_struct& info, const QImage& rgb) {
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality) {
    // Three bytes a pixel in R, G, B order, as input_components and JCS_RGB promise libjpeg below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info;
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and overwrite the quantisation tables, so this call
    // sits between the colour space and the quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    WriteScanlines(info, rgb);
    jpeg_finish_compress(&info);
    // The size is final once jpeg_finish_compress has flushed; the bytes are copied before the
    // destructor frees the buffer.
    return std::vector<uint8_t>(compressor.buffer, compressor.buffer + compressor.size);
}
