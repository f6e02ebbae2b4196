#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class THelp2;
}

// The Help window: the rules of the game from "Readme.rtf" in the current directory, read once at
// start-up. The text can be edited for the rest of the run and is never saved. Esc closes it from
// the keyboard (hiding it, edits kept), as do its close box and Alt+F4 under a window manager.
class THelp2 : public QDialog {
    Q_OBJECT

public:
    explicit THelp2(QWidget* parent = nullptr);
    ~THelp2() override;

    Ui::THelp2& Controls() { return *ui_; }

    // Loads the help file; a missing file is an error for the error box and leaves the window empty.
    void FormCreate();

private:
    std::unique_ptr<Ui::THelp2> ui_;
};

// The Help window, set by start-up.
extern THelp2* Help2;
