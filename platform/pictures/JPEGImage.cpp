#include "platform/pictures/JPEGImage.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/BitmapFileWriter.h"

#include <csetjmp>
#include <optional>
#include <utility>
#include <cstdio>  // jpeglib.h expects FILE and size_t to be declared before it

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg keeps its working memory (progressive pictures hold all coefficients) below this;
// beyond it libjpeg would need a backing store it does not have and stops with an error.
constexpr long kLibraryMemoryLimit = 512L << 20;

// libjpeg reports a fatal error by calling error_exit, which must not return. We leave with longjmp
// instead of throwing, since an exception would have to unwind libjpeg's C frames, which nothing
// promises to work. The jump is sound because the frames it skips hold only trivially destructible
// objects: libjpeg's own, and RunDecoder's, which hands the rows to its caller's sink. The decoder
// state lives in the caller too, so RunDecoder reads no local changed after setjmp.
struct Decompression {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf escape;
};

[[noreturn]] void LeaveDecoder(j_common_ptr info) {
    std::longjmp(static_cast<Decompression*>(info->client_data)->escape, 1);
}

// Warnings about damaged data are not errors: libjpeg goes on and fills what is missing with grey.
void IgnoreMessage(j_common_ptr, int) {}

bool HoldsInk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

void CheckPictureSize(j_decompress_ptr info) {
    if (qint64(info->image_width) * qint64(info->image_height) > TJPEGImage::kMaxPixels)
        ERREXIT1(info, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
}

// Huffman coding spends at least one bit on every block of every component, so a file with fewer
// bits than the picture has blocks is mostly missing. Refusing it keeps a few bytes from making us
// decode hundreds of megapixels of grey. (Arithmetic coding can spend less, but not on any picture
// worth that size, and its files are rare.)
void CheckDataSuffices(j_decompress_ptr info, qsizetype bytes) {
    qint64 blocks = 0;
    for (int c = 0; c < info->num_components; ++c)
        blocks += qint64(info->comp_info[c].width_in_blocks) * info->comp_info[c].height_in_blocks;
    if (blocks > qint64(bytes) * 8) ERREXIT(info, JWRN_JPEG_EOF);
}

J_COLOR_SPACE ThreeChannelSpace(bool blueFirst) {
#ifdef JCS_EXTENSIONS
    return blueFirst ? JCS_EXT_BGR : JCS_RGB;
#else
    return JCS_RGB;
#endif
}

void StartOutput(j_decompress_ptr info, bool blueFirst) {
    // Grey and YCbCr pictures come out as three channels from libjpeg itself; ink pictures as CMYK that we mix.
    info->out_color_space = HoldsInk(*info) ? JCS_CMYK : ThreeChannelSpace(blueFirst);
    jpeg_start_decompress(info);
    if (info->output_components != (HoldsInk(*info) ? 4 : 3)) ERREXIT(info, JERR_CONVERSION_NOTIMPL);
}

void ReadRow(j_decompress_ptr info, JSAMPROW row) {
    // A memory source never suspends, so a row that does not come is a broken promise, not a wait.
    if (jpeg_read_scanlines(info, &row, 1) != 1) ERREXIT(info, JERR_CANT_SUSPEND);
}

void SwapRedAndBlue(uchar* row, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, row += 3) std::swap(row[0], row[2]);
}

void ReadThreeChannelRows(j_decompress_ptr info, JpegRowSink& sink) {
    // Without libjpeg-turbo's extended colour spaces the library gives red first only.
    const bool swap = sink.BlueFirst() && ThreeChannelSpace(true) == JCS_RGB;
    while (info->output_scanline < info->output_height) {
        uchar* row = sink.NextRow();
        ReadRow(info, row);
        if (swap) SwapRedAndBlue(row, info->output_width);
        sink.RowDone();
    }
}

// Adobe stores ink inverted (255 means no ink), so each channel is its own value times the inverted black.
void MixInkRow(const JSAMPLE* ink, uchar* out, JDIMENSION width, bool blueFirst) {
    const int first = blueFirst ? 2 : 0, step = blueFirst ? -1 : 1;
    for (JDIMENSION x = 0; x < width; ++x, ink += 4, out += 3) {
        for (int channel = 0; channel < 3; ++channel) out[first + step * channel] = uchar(ink[channel] * ink[3] / 255);
    }
}

void ReadInkRows(j_decompress_ptr info, JpegRowSink& sink) {
    JSAMPARRAY ink = (*info->mem->alloc_sarray)(j_common_ptr(info), JPOOL_IMAGE, info->output_width * 4, 1);
    while (info->output_scanline < info->output_height) {
        uchar* out = sink.NextRow();
        ReadRow(info, ink[0]);
        MixInkRow(ink[0], out, info->output_width, sink.BlueFirst());
        sink.RowDone();
    }
}

// Returns false when libjpeg gave up; its message code is then in decompression.errors. What the
// sink throws passes through here, never through libjpeg's frames.
bool RunDecoder(Decompression& decompression, const QByteArray& bytes, JpegRowSink& sink) {
    if (setjmp(decompression.escape) != 0) return false;
    j_decompress_ptr info = &decompression.info;
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = kLibraryMemoryLimit;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    CheckPictureSize(info);
    CheckDataSuffices(info, bytes.size());
    info->scale_num = unsigned(sink.ScaleInEighths(QSize(int(info->image_width), int(info->image_height))));
    info->scale_denom = 8;
    StartOutput(info, sink.BlueFirst());
    if (!sink.Start(int(info->output_width), int(info->output_height))) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    if (HoldsInk(*info)) ReadInkRows(info, sink);
    else ReadThreeChannelRows(info, sink);
    jpeg_finish_decompress(info);
    return true;
}

// Reads the header alone; false when libjpeg gave up on it.
bool RunHeaderReader(Decompression& decompression, const QByteArray& bytes) {
    if (setjmp(decompression.escape) != 0) return false;
    j_decompress_ptr info = &decompression.info;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    return true;
}

// A decompressor whose fatal errors leave through LeaveDecoder and whose warnings are ignored.
void PrepareDecompression(Decompression& decompression) {
    decompression.info.err = jpeg_std_error(&decompression.errors);
    decompression.errors.error_exit = LeaveDecoder;
    decompression.errors.emit_message = IgnoreMessage;
    decompression.info.client_data = &decompression;
}

// The picture written into a bitmap file as it comes.
class BitmapFileSink : public JpegRowSink {
public:
    explicit BitmapFileSink(QIODevice& device) : device_(device) {}
    bool Start(int width, int height) override {
        writer_.emplace(device_, width, height);
        return true;
    }
    bool BlueFirst() const override { return true; }
    uchar* NextRow() override { return writer_->NextRow(); }
    void RowDone() override { writer_->RowDone(); }

private:
    QIODevice& device_;
    std::optional<TopDownBitmapWriter> writer_;
};

}  // namespace

bool JpegImageSink::Start(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB888);
    return !image_.isNull();
}

void TJPEGImage::DecodeRows(const QByteArray& bytes, JpegRowSink& sink) {
    Decompression decompression{};
    PrepareDecompression(decompression);
    bool decoded = false;
    try {
        decoded = RunDecoder(decompression, bytes, sink);
    } catch (...) {
        jpeg_destroy_decompress(&decompression.info);
        throw;
    }
    jpeg_destroy_decompress(&decompression.info);
    if (!decoded) throw EInvalidGraphic(QStringLiteral("JPEG error #%1").arg(decompression.errors.msg_code));
}

QSize TJPEGImage::HeaderSize(const QByteArray& bytes) {
    Decompression decompression{};
    PrepareDecompression(decompression);
    QSize size;
    if (RunHeaderReader(decompression, bytes))
        size = QSize(int(decompression.info.image_width), int(decompression.info.image_height));
    jpeg_destroy_decompress(&decompression.info);
    return size;
}

void TJPEGImage::WriteBitmapFile(const QByteArray& bytes, QIODevice& device) {
    BitmapFileSink sink(device);
    DecodeRows(bytes, sink);
}

QImage TJPEGImage::Decode(const QByteArray& bytes) const {
    JpegImageSink sink;
    DecodeRows(bytes, sink);
    return sink.Take();
}
