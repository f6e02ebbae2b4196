// Feeds arbitrary bytes to the rich text view as a help file that is not rich text: whatever they
// hold, the view shows exactly the text they decode to, in paragraphs no longer than the view lays
// out quickly, and laying them out ends.
#include "platform/widgets/RichEdit.h"
#include "platform/richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (RtfReader::IsRichText(bytes)) return -1;  // the rtf target reads those
    static TRichEdit* const edit = [] {
        auto* view = new TRichEdit;
        view->resize(404, 257);
        return view;
    }();
    edit->LoadFromBytes(bytes);
    QTextDocument& document = *edit->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > TRichEdit::kMaxParagraphLength) std::abort();
    // The text as Qt itself would hold it, line ends aside: they may move where lines were broken.
    QTextDocument expected;
    expected.setPlainText(TRichEdit::DecodePlainText(bytes));
    if (edit->toPlainText().remove(u'\n') != expected.toPlainText().remove(u'\n')) std::abort();
    document.setTextWidth(380);
    if (document.documentLayout()->documentSize().isEmpty()) std::abort();
    return 0;
}
