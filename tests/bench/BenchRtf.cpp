// Throughput of the rich text reader on generated documents of 1, 10 and 50 MB, and of loading a help
// file through the rich edit up to the largest it takes: Cyrillic paragraphs written as \'hh in a
// Windows-1251 font, bold and italic runs, and a table now and then.
// Prints MB/s; it measures, it does not judge.
#include "platform/widgets/RichEdit.h"
#include "platform/richtext/DocumentReader.h"
#include "platform/richtext/RtfPictureStore.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QApplication>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QFile>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <utility>
#include <string>

namespace {

// Encodes to one byte per letter and writes bytes from 0x80 up as \'hh: "И" is 0xC8 and becomes
// \'c8. ASCII goes through as it is, braces and backslashes included, so callers pass plain prose
// only.
std::string Escaped1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    std::string escaped;
    // Backslash, apostrophe, two digits and the closing NUL.
    char hex[5];
    for (const char byte : bytes) {
        // Where char is signed, a Cyrillic byte is negative: without the cast it would pass the
        // test below as ASCII.
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            escaped += byte;
        } else {
            std::snprintf(hex, sizeof hex, "\\'%02x", value);
            escaped += hex;
        }
    }
    return escaped;
}

// Four rows of three cells. Each row repeats its own definition, and the \cellx values are the
// right edges of the cells in twips, so each cell is 2000 wide.
std::string Table() {
    std::string table;
    for (int row = 0; row < 4; ++row) {
        table +=
            "\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx2000\\clbrdrt\\brdrs\\cellx4000\\clbrdrt\\brdrs\\cellx6000\n";
        for (int column = 0; column < 3; ++column)
            table += "\\pard\\intbl " + Escaped1251(QString::fromUtf8("Ячейка ")) + std::to_string(column) + "\\cell ";
        table += "\\row\n";
    }
    // \pard drops \intbl, so the text that follows is not taken for another cell.
    return table + "\\pard\n";
}

// Stops at the first paragraph that reaches the size, so the result is slightly longer than asked
// for, never shorter.
std::string GenerateDocument(size_t bytes) {
    const std::string plain = Escaped1251(
        QString::fromUtf8("Игрок выбирает число от двух до двенадцати и ставку, затем бросает две игральные кости. "));
    const std::string bold = Escaped1251(QString::fromUtf8("Выигрыш в четыре раза больше ставки"));
    const std::string italic = Escaped1251(QString::fromUtf8("ставка возвращается игроку"));
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
        "{\\f1\\froman\\fcharset204 Times New Roman;}}{\\colortbl;\\red192\\green0\\blue0;}\n";
    // The extra 4096 bytes hold the last paragraph, a table that may follow it and the closing
    // brace without another reallocation.
    rtf.reserve(bytes + 4096);
    for (int paragraph = 0; rtf.size() < bytes; ++paragraph) {
        // Each paragraph resets and restates its formatting, and the inner braces end bold and
        // italic. \cf1 is the red entry, as the empty first entry of the colour table is number 0.
        rtf += "\\pard\\sa120\\qj\\f0\\fs20 " + plain + "{\\b " + bold + "}, " + plain + "{\\i\\cf1 " + italic + "}. " +
               plain + "\\par\n";
        // A table follows paragraphs 199, 399 and so on, counted from 0: one after every 200
        // paragraphs.
        if (paragraph % 200 == 199) rtf += Table();
    }
    return rtf + "}";
}

// One table of two columns running through the whole document, row after row.
std::string GenerateTable(size_t bytes) {
    const std::string cell = Escaped1251(QString::fromUtf8("Сумма равна числу"));
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\n";
    rtf.reserve(bytes + 4096);
    // Nothing stands between the rows, since a paragraph outside them would split the table.
    while (rtf.size() < bytes)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + cell + "\\cell {\\b " + cell + "}\\cell\\row\n";
    return rtf + "}";
}

// Builds each document on first use and keeps it, so Tokenize and ReadIntoDocument share the same
// text. Map entries do not move when others are added, so the returned references stay valid.
// Callers fetch the document before their timed loop.
const std::string& DocumentOfBytes(size_t bytes, bool table = false) {
    static std::map<std::pair<size_t, bool>, std::string> documents;
    auto& document = documents[{bytes, table}];
    if (document.empty()) document = table ? GenerateTable(bytes) : GenerateDocument(bytes);
    return document;
}

const std::string& Document(size_t megabytes, bool table = false) { return DocumentOfBytes(megabytes << 20, table); }

void Tokenize(benchmark::State& state) {
    const std::string& rtf = Document(size_t(state.range(0)));
    for (auto _ : state) {
        RtfTokenizer tokenizer(rtf);
        size_t tokens = 0;
        while (tokenizer.Next().kind != RtfToken::End) ++tokens;
        // Uses the count, so the compiler cannot drop the loop that produces it.
        benchmark::DoNotOptimize(tokens);
    }
    // The real length, not the size asked for, is what the throughput is worked out from.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

void ReadIntoDocument(benchmark::State& state) {
    const std::string& rtf = Document(size_t(state.range(0)));
    for (auto _ : state) {
        // A fresh document for each pass, so text from the last one does not pile up; creating and
        // destroying it is part of the time.
        QTextDocument document;
        RtfPictureStore pictures(document);
        // Keeps the recording of undo steps out of the measured reading.
        document.setUndoRedoEnabled(false);
        DocumentReader::Read(QByteArrayView(rtf.data(), qsizetype(rtf.size())), document, pictures);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

// Reads the single long table, where comparing 1 MB with 10 MB shows whether the cost per row
// grows with the rows already there.
void ReadLongTable(benchmark::State& state) {
    const std::string& rtf = Document(size_t(state.range(0)), true);
    for (auto _ : state) {
        QTextDocument document;
        RtfPictureStore pictures(document);
        DocumentReader::Read(QByteArrayView(rtf.data(), qsizetype(rtf.size())), document, pictures);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

// The whole way a help file takes, from the file to the shown document, at sizes (in KB) up to the
// largest the rich edit reads: the generated document ends up to a paragraph past the size asked for.
void LoadRichEditFromFile(benchmark::State& state) {
    const std::string& rtf = DocumentOfBytes(size_t(state.range(0)) << 10);
    QTemporaryDir folder;
    const QString path = folder.filePath("Readme.rtf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(rtf.data(), qint64(rtf.size()));
    // Closed before the loop so that buffered bytes are on file when the edit reads it; writing is
    // not timed.
    file.close();
    for (auto _ : state) {
        TRichEdit edit;
        edit.LoadFromFile(path);
        benchmark::DoNotOptimize(edit.document()->characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

// The arguments of the first three benchmarks are megabytes, those of LoadRichEditFromFile
// kilobytes.
BENCHMARK(Tokenize)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadIntoDocument)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLongTable)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// The 4 KB taken off leave room for the overshoot of GenerateDocument, which would otherwise push
// the file past kMaxFileSize.
BENCHMARK(LoadRichEditFromFile)->Arg(256)->Arg(int(TRichEdit::kMaxFileSize >> 10) - 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run and outlive them, because LoadRichEditFromFile creates
    // widgets.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
