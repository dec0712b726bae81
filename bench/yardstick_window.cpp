// The start-up yardstick: a bare Qt Widgets program that opens a 450 x 364 window holding an
// empty table, and waits.
#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QTableWidget(0, 4));
    window.resize(450, 364);
    window.show();
    return QApplication::exec();
}
