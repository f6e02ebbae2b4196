// Feeds arbitrary bytes to the rich text view as a help file that is not rich text: whatever they
// hold, the view shows exactly the text they decode to (NUL characters aside), in paragraphs no
// longer than the view lays out quickly, and laying them out ends.
#include "platform/widgets/RichEdit.h"
#include "platform/base/CodePage.h"
#include "platform/richtext/DocumentReader.h"
#include "platform/richtext/RtfDocumentBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QStringDecoder>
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

namespace {

// The whole file decoded at once: UTF-8 when it all is (a character cut off at the end is not), else
// Windows-1251.
QString Decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.clear();
        TextDecoder().Append(text, std::string_view(bytes.constData(), size_t(bytes.size())), 1251);
    }
    return text;
}

// Text without what may change where lines are broken or joined: line ends ("\r\n", "\r" or "\n")
// and spaces.
QString Letters(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(u' ');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (DocumentReader::IsRichText(bytes)) return -1;  // the rtf target reads those
    static TRichEdit* const edit = [] {
        auto* view = new TRichEdit;
        view->resize(404, 257);
        return view;
    }();
    edit->LoadFromBytes(bytes);
    QTextDocument& document = *edit->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > RtfDocumentBuilder::kMaxParagraphLength) std::abort();
    // The text as Qt itself would hold it, NUL characters left out.
    QTextDocument expected;
    expected.setPlainText(Decoded(bytes).remove(QChar(0)));
    if (Letters(edit->toPlainText()) != Letters(expected.toPlainText())) std::abort();
    document.setTextWidth(380);
    if (document.documentLayout()->documentSize().isEmpty()) std::abort();
    return 0;
}
