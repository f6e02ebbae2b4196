#include "platform/ProgramIcon.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Icon.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <optional>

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

// Answers every question through the decoded icon, decoding it at the first question that needs a
// picture or a size.
class DecodedOnDemand : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Decoded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Decoded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Decoded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Decoded().availableSizes(mode, state);
    }
    bool isNull() override { return Decoded().isNull(); }
    QString key() const override { return QStringLiteral("TarvikProgramIcon"); }
    QIconEngine* clone() const override { return new DecodedOnDemand(*this); }

private:
    const QIcon& Decoded() {
        if (!decoded_) decoded_ = DecodeProgramIcon();
        return *decoded_;
    }

    std::optional<QIcon> decoded_;
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new DecodedOnDemand); }
