#include "platform/application/FontFallbacks.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QString>
#include <QStringList>

namespace {

struct Fallback {
    const char* family;
    const char* standIn;
};
constexpr Fallback kFallbacks[] = {
    {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},        {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// The serif and mono faces the executable carries for these fallbacks (the sans comes with the
// interface font); stored uncompressed, so the font database reads them in place.
constexpr const char* kCarriedFonts[] = {
    ":/FONTS/LiberationSerif-Regular.ttf",
    ":/FONTS/LiberationSerif-Bold.ttf",
    ":/FONTS/LiberationMono-Regular.ttf",
    ":/FONTS/LiberationMono-Bold.ttf",
};

void AddCarriedFont(const char* path) {
    const QResource resource(QString::fromLatin1(path));
    if (!resource.isValid()) return;
    QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
}

}  // namespace

void InstallFontFallbacks() {
    for (const char* path : kCarriedFonts) AddCarriedFont(path);
    for (const auto& [family, standIn] : kFallbacks) {
        const QString name = QString::fromLatin1(family);
        if (!QFontDatabase::hasFamily(name)) QFont::insertSubstitution(name, QString::fromLatin1(standIn));
    }
}
