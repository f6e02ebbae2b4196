#include "platform/application/ProgramIcon.h"

#include "platform/application/DeferredIcon.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/Icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

namespace {

// Read by our own icon reader: Qt's reader would first look through the MIME database and every
// image format plugin to find out what the file is. MAINICON is joined by the renderings of the same
// picture at the other sizes of the desktop's icon theme, which the program carries as
// ":/ICON/MAINICON-<pixels>" PNGs, so that task bars and switchers on dense screens show a sharp
// icon; naming their format spares Qt the guessing.
QIcon DecodeProgramIcon() {
    QIcon program;
    QFile resource(QStringLiteral(":/ICON/MAINICON"));
    if (resource.open(QIODevice::ReadOnly)) {
        TIcon icon;
        try {
            icon.LoadFromBytes(resource.readAll());
            program.addPixmap(QPixmap::fromImage(icon.Image()));
        } catch (const EInvalidGraphic&) {
            // A damaged MAINICON leaves only the other sizes.
        }
    }
    const QDir icons(QStringLiteral(":/ICON"));
    for (const QString& name : icons.entryList({QStringLiteral("MAINICON-*")}, QDir::Files)) {
        QFile rendering(icons.filePath(name));
        if (!rendering.open(QIODevice::ReadOnly)) continue;
        const QImage image = QImage::fromData(rendering.readAll(), "PNG");
        if (!image.isNull()) program.addPixmap(QPixmap::fromImage(image));
    }
    return program;
}

}  // namespace

QIcon ProgramIcon() { return DeferredIcon(DecodeProgramIcon); }
