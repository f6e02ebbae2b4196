// Writes the C++ source of the single-byte code page tables (platform/base/CodePageTables.cpp) to the
// file given as the only argument, from this system's converters (ICU through Qt). The program then
// reads these pages the same way wherever it runs, with or without ICU.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The converter's name for a Windows code page number, as help files and metafiles name them.
QByteArray ConverterName(int codePage) {
    switch (codePage) {
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 865:
    case 866:
    case 869: return "IBM" + QByteArray::number(codePage);
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: break;
    }
    if (codePage >= 28591 && codePage <= 28605) return "ISO-8859-" + QByteArray::number(codePage - 28590);
    return "windows-" + QByteArray::number(codePage);
}

std::vector<int> CandidatePages() {
    std::vector<int> pages = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 865, 866, 869, 874};
    for (int page = 1250; page <= 1258; ++page) pages.push_back(page);
    pages.insert(pages.end(), {10000, 10007, 20866, 21866});
    for (int page = 28591; page <= 28605; ++page) pages.push_back(page);
    return pages;
}

// The characters of bytes 0x80 .. 0xFF, or nothing when the page is unknown here or not single-byte
// with ASCII in its lower half. ICU's IBM pages swap three control codes (0x1A, 0x1C, 0x7F) there,
// which Windows reads as ASCII; the tables keep Windows' reading.
std::vector<char16_t> HighHalf(int codePage) {
    QStringDecoder decoder(ConverterName(codePage).constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return {};
    std::vector<char16_t> high;
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(&single, 1));
        const char16_t character = decoded.size() == 1 ? decoded.front().unicode() : u'\uFFFD';
        const bool control = byte < 0x20 || byte == 0x7F;
        if (byte < 0x80 && character != byte && !control) return {};
        if (byte >= 0x80) high.push_back(character);
    }
    return high;
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output .cpp file>\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made by tools/MakeCodePageTables from ICU's converters; do not edit by hand.\n"
           "// clang-format off\n"
           "#include \"platform/base/CodePageTables.h\"\n\n"
           "namespace {\n\n"
           "struct Page {\n    int number;\n    char16_t high[128];\n};\n\n"
           "constexpr Page kPages[] = {\n";
    for (const int page : CandidatePages()) {
        const std::vector<char16_t> high = HighHalf(page);
        if (high.empty()) {
            std::cerr << "code page " << page << ": no single-byte converter here, left out\n";
            continue;
        }
        out << "    {" << page << ", {";
        for (size_t i = 0; i < high.size(); ++i) {
            out << (i % 12 == 0 ? "\n        " : " ") << "0x" << Hex(high[i]) << ",";
        }
        out << "\n    }},\n";
    }
    out << "};\n\n}  // namespace\n\n"
           "const char16_t* CodePageTables::HighHalf(int codePage) {\n"
           "    for (const Page& page : kPages) {\n"
           "        if (page.number == codePage) return page.high;\n"
           "    }\n"
           "    return nullptr;\n"
           "}\n";
    return out ? 0 : 1;
}
