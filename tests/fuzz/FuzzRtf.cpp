// Feeds arbitrary bytes to the rich text reader: whatever they hold, reading ends with a document that
// keeps to every budget of the reader (paragraphs, line breaks, the length of a paragraph, table cells,
// columns and nesting, decoded pixels: tests/support/RtfDocumentBudgets.h), and laying that document
// out, as a view does before showing it, ends too.
#include "platform/richtext/DocumentReader.h"
#include "platform/richtext/RtfPictureStore.h"
#include "tests/support/RtfDocumentBudgets.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Fonts in character formats need a GUI application; the offscreen platform needs no display.
// Picture decoders' complaints about broken data are expected here and would only slow the run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument document;
    RtfPictureStore pictures(document);
    DocumentReader::Read(QByteArrayView(data, qsizetype(size)), document, pictures);
    if (const std::string broken = RtfDocumentBudgets::Broken(document); !broken.empty()) {
        std::fprintf(stderr, "budget broken: %s\n", broken.c_str());
        std::abort();
    }
    document.setTextWidth(400);
    if (document.size().isEmpty() || document.blockCount() < 1) std::abort();
    return 0;
}
