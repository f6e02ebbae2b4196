#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TAboutBox;
}

// The About window: the game's name and version, the maker's logo, a copyright line and links to
// the maker's mail and web addresses. Created hidden at start-up, shown modally, hidden by "Ok".
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The maker's details, one place each.
    static const QString kMailAddress;
    static const QString kWebAddress;
    static const QString kCopyright;

    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    Ui::TAboutBox& Controls() { return *ui_; }

    // Fits the window's outer width to the mail link and centres the button on it.
    void FormCreate();

    // The outer width the window is fitted to: the mail link's right edge and a margin of 20.
    int FittedOuterWidth() const;

    // The button's left edge for a window of the given width: centred, halves to the even pixel.
    static int CentredLeft(int windowWidth, int buttonWidth);

public slots:
    void Label4Click();
    void Label5Click();
    void Button1Click();

protected:
    // The frame is known only once the window system shows the window; the fit is done again then.
    bool event(QEvent* event) override;

private:
    void FitWidth();

    std::unique_ptr<Ui::TAboutBox> ui_;
};

// The About window, set by start-up.
extern TAboutBox* AboutBox;
