/*
 * Repaints when the picture reports a change or the stretch setting flips; each painting reads
 * both afresh.
 */
#include "platform/widgets/Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    picture_.SetOnChange([this] { update(); });
}

void TImage::setStretch(bool stretch) {
    // Setting the same value again costs no repaint.
    if (stretch_ == stretch) return;
    stretch_ = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    const TGraphic* graphic = picture_.Graphic();
    if (!graphic || graphic->Empty()) return;
    QPainter painter(this);
    graphic->Draw(painter, stretch_ ? rect() : QRect(0, 0, graphic->Width(), graphic->Height()));
}
