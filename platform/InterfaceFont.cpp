#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {

// The font file as the executable holds it. The fonts are stored uncompressed (fonts.qrc), so the
// font database reads them in place: nothing is unpacked or copied at start-up.
QByteArray FontBytes(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression) return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
}

}  // namespace

QString InstallInterfaceFont() {
    QString family;
    for (const char* file : {":/FONTS/LiberationSans-Regular.ttf", ":/FONTS/LiberationSans-Bold.ttf"}) {
        int id = QFontDatabase::addApplicationFontFromData(FontBytes(QString::fromLatin1(file)));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.front();
    }
    if (!family.isEmpty()) QFont::insertSubstitution(kLayoutFontFamily, family);
    QFont layoutFont(kLayoutFontFamily);
    layoutFont.setPixelSize(kLayoutFontPixelSize);
    QApplication::setFont(layoutFont);
    return family;
}
