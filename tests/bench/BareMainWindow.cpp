// The floor for start-up: a bare Qt program that shows an empty main window of the game table's
// size with the same menu bar, and nothing else.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Игра \"Тарвик\""));
    window.setCentralWidget(new QWidget);
    QMenuBar* menu = window.menuBar();
    menu->addAction(QStringLiteral("Игра"));
    QMenu* help = menu->addMenu(QStringLiteral("Помощь"));
    help->addAction(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About..."));
    menu->addAction(QStringLiteral("Выход"));
    window.resize(375, 222 + menu->sizeHint().height());  // the game table's client area under the bar
    window.move(318, 165);
    window.show();
    return application.exec();
}
