#include "platform/application/ProgramIcon.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

// MAINICON through our own icon reader: Qt reads icon files only through a plugin of its own.
void AddMainIcon(QIcon& program) {
    QFile resource(QStringLiteral(":/ICON/MAINICON"));
    if (!resource.open(QIODevice::ReadOnly)) return;
    TIcon icon;
    try {
        icon.LoadFromBytes(resource.readAll());
        program.addPixmap(QPixmap::fromImage(icon.Image()));
    } catch (const EInvalidGraphic&) {
        // A damaged MAINICON leaves only the other sizes.
    }
}

// The renderings, ":/ICON/MAINICON-<pixels>", are PNGs, which Qt reads itself. Named, and with the
// guessing off, the format asks no plugin whether it knows the file.
void AddRenderings(QIcon& program) {
    const QDir icons(QStringLiteral(":/ICON"));
    for (const QString& name : icons.entryList({QStringLiteral("MAINICON-*")}, QDir::Files)) {
        QImageReader reader(icons.filePath(name), "png");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        const QImage image = reader.read();
        if (!image.isNull()) program.addPixmap(QPixmap::fromImage(image));
    }
}

}  // namespace

QIcon ProgramIcon() {
    QIcon program;
    AddMainIcon(program);
    AddRenderings(program);
    return program;
}
