#pragma once

#include "platform/application/HandlerGuard.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <exception>
#include <memory>
#include <new>
#include <vector>

// The application object: the title that captions the program's boxes, the icon of every window,
// the notice box and the error box that shows whatever escapes a handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    // Takes its title from the executable's name and sets up what every window shares: the program
    // icon, the interface font and what screen readers meet of the widgets.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }

    // Creates a window that the application object owns until the end of the run. The reference is
    // set before the window's constructor runs, so the window can already reach itself through it.
    // The window's creation handler, FormCreate, runs afterwards; what it throws goes to the error
    // box and the window stays. The first window created becomes the main window; those created after
    // it belong to it (see OwnedWindow.h). Each time a window is shown it is kept on its screen (see
    // ScreenFit.h).
    template <class Form>
    void CreateForm(Form*& reference);

    // Shows the main window and dispatches events until it has closed.
    int Run();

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
    void Adopt(QWidget* form);

    QString title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

// The one application object of the process, set while it exists.
extern TApplication* Application;

template <class Form>
void TApplication::CreateForm(Form*& reference) {
    void* memory = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(memory);
    try {
        new (memory) Form();
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    Adopt(reference);
    if constexpr (requires { reference->FormCreate(); }) RunGuarded([&] { reference->FormCreate(); });
}
