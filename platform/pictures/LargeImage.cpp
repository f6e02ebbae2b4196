/*
 * Allocates images of 2 MiB or more on Linux in aligned memory that the kernel is asked to back
 * with huge pages; other sizes and platforms use QImage's own allocation. The pixels are left
 * uninitialised, and a failed allocation gives a null image.
 */
#include "platform/pictures/LargeImage.h"

#include <cstdlib>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

#ifdef __linux__
void FreeBuffer(void* buffer) { std::free(buffer); }
#endif

}  // namespace

QImage AllocateLargeImage(int width, int height, QImage::Format format) {
#ifdef __linux__
    if (width > 0 && height > 0) {
        // Rows padded to 32 bits, as QImage lays them out itself.
        const size_t bytesPerLine = (size_t(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
        if (bytesPerLine > size_t(std::numeric_limits<qsizetype>::max()) / size_t(height)) return {};
        const size_t bytes = bytesPerLine * size_t(height);
        if (bytes >= kLargePage) {
            // Whole pages, as aligned_alloc wants a multiple of the alignment: 5,000,000 bytes
            // become 6,291,456.
            const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
            void* buffer = std::aligned_alloc(kLargePage, rounded);
            if (!buffer) return {};
            madvise(buffer, rounded, MADV_HUGEPAGE);
            // The image calls FreeBuffer when its last copy goes.
            QImage image(static_cast<uchar*>(buffer), width, height, qsizetype(bytesPerLine), format, FreeBuffer, buffer);
            if (image.isNull()) std::free(buffer);
            return image;
        }
    }
#endif
    return QImage(width, height, format);
}
