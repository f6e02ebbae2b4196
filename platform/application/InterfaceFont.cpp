#include "platform/application/InterfaceFont.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {

#ifdef TARVIK_SYSTEM_FONT
// The distribution's copy of the same font (Debian's fonts-liberation2), found through fontconfig.
QString FontFamily() { return QStringLiteral("Liberation Sans"); }
#else
// The font file as the executable holds it. The fonts are stored uncompressed (fonts.qrc), so the
// font database reads them in place: nothing is unpacked or copied at start-up.
QByteArray FontBytes(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression) return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
}

// Registers the bundled font; its family, or nothing when it could not be read.
QString FontFamily() {
    QString family;
    for (const char* file : {":/FONTS/LiberationSans-Regular.ttf", ":/FONTS/LiberationSans-Bold.ttf"}) {
        int id = QFontDatabase::addApplicationFontFromData(FontBytes(QString::fromLatin1(file)));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.front();
    }
    return family;
}
#endif

}  // namespace

QString InstallInterfaceFont() {
    const QString family = FontFamily();
    if (!family.isEmpty()) QFont::insertSubstitution(kLayoutFontFamily, family);
    // The default font names the stand-in itself: a family that the font database lacks sends Qt
    // through fontconfig for fallback lists (per writing system) before it takes the substitute,
    // at every start. Other fonts that name the layout family still reach it through the substitution.
    QFont layoutFont(family.isEmpty() ? kLayoutFontFamily : family);
    layoutFont.setPixelSize(kLayoutFontPixelSize);
    QApplication::setFont(layoutFont);
    return family;
}
