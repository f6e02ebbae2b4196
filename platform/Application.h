#pragma once

#include <QApplication>
#include <QString>
#include <exception>

// The application object: the title that captions the program's boxes, the icon of every window,
// the notice box and the error box that shows whatever escapes a handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }

    // Modal box with the text unchanged, no icon and one "OK" that answers Enter and Esc.
    void Notice(const QString& text);

    // Modal error box for the exception in flight; cancels any mouse grab first.
    void HandleCurrentException() noexcept;
    void ShowException(const QString& message);

    // Backstop for event handlers that Qt calls directly: their errors reach the error box too.
    bool notify(QObject* receiver, QEvent* event) override;

    // "path/to/TARVIK.exe" -> "Tarvik": after the last separator, before the first dot,
    // every letter after the first in lower case.
    static QString TitleFromExecutable(const QString& path);
    // The error box adds a full stop unless the message is empty or ends in a character that sorts
    // at or before '.', such as '!', ')' or '.' itself.
    static QString ErrorBoxText(const QString& message);

private:
    QString title_;
};

// The one application object of the process, set while it exists.
extern TApplication* Application;
