#pragma once

#include <QString>
#include <QWidget>

// Tells a screen reader what happened away from the focus, such as the outcome of a command the
// player just gave, which a screen reader does not read from a label that changes while another
// control has the focus. A screen reader meets it as a notification named by the text, and speaks
// one when it is shown. It has no size and draws nothing, takes neither the focus nor the mouse,
// so sighted players see no trace of it.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent = nullptr);

    // Shows the notification anew with this text, so that each call is heard, the same text again
    // included. It stays shown, for a screen reader's review, until the next call.
    void Announce(const QString& text);
};
