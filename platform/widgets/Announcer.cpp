#include "platform/widgets/Announcer.h"

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();  // nothing to tell yet
}

// Qt tells screen readers of each hiding and showing of a widget; showing is what they present.
void Announcer::Announce(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}
