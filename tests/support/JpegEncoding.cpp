/*
 * Compresses rows of pixels into a JPEG held in memory by calling libjpeg directly. The QImage
 * overload only picks the channels and colour spaces and lends its scan lines to the JpegRows
 * overload, which does the encoding. The settings build on each other there, so their order
 * matters: defaults, stored colour space, quality, progression, then the rows.
 */
#include "JpegEncoding.h"

#include <cstdlib>

QByteArray JpegEncoded(const JpegRows& rows, int quality, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = JDIMENSION(rows.width);
    info.image_height = JDIMENSION(rows.height);
    info.input_components = rows.components;
    info.in_color_space = rows.given;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, rows.stored);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes a non-const row pointer although it only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(rows.row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated this buffer with malloc, and jpeg_destroy_compress leaves it to the
    // caller: copy first, then free.
    QByteArray bytes(reinterpret_cast<const char*>(output), qsizetype(size));
    std::free(output);
    return bytes;
}

QByteArray JpegEncoded(const QImage& image, int quality, bool progressive) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage pixels = grey ? image : image.convertToFormat(QImage::Format_RGB888);
    const J_COLOR_SPACE space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults picks the stored space from the given one: YCbCr for RGB, grey for grey.
    const J_COLOR_SPACE stored = grey ? JCS_GRAYSCALE : JCS_YCbCr;
    return JpegEncoded(JpegRows{pixels.width(), pixels.height(), grey ? 1 : 3, space, stored,
                                [&pixels](int y) { return pixels.constScanLine(y); }},
                       quality, progressive);
}
