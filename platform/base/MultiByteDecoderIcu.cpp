/*
 * Decodes bytes of a Windows code page into text through Qt's QStringDecoder, which finds its
 * converter by the name IcuName builds.
 */
#include "platform/base/MultiByteDecoder.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

QByteArray IcuName(int codePage) {
    switch (codePage) {
    case 932: return "windows-31j";
    case 936: return "GBK";
    // Code page 1252, for example, becomes "windows-1252".
    default: return "windows-" + QByteArray::number(codePage);
    }
}

}  // namespace

struct MultiByteDecoder::Converter {
    QStringDecoder decoder;
};

// Stateless makes each Decode call stand alone: an unfinished character at the end of one call is
// not carried into the next.
MultiByteDecoder::MultiByteDecoder(int codePage)
    : converter_(new Converter{QStringDecoder(IcuName(codePage).constData(), QStringConverter::Flag::Stateless)}) {}

MultiByteDecoder::~MultiByteDecoder() = default;

bool MultiByteDecoder::IsValid() const { return converter_->decoder.isValid(); }

QString MultiByteDecoder::Decode(std::string_view bytes) {
    return converter_->decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
