#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agterm"));

    QMainWindow mainScreen;
    mainScreen.setWindowTitle(QStringLiteral("agterm"));
    mainScreen.resize(800, 600);
    mainScreen.show();

    return application.exec();
}
