// Saves what an X display shows, the given area of it, as a PNG: the run script's
// pictures of the console on its virtual display.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 && arguments.size() != 6) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [X Y WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    int area[4] = {0, 0, -1, -1};
    for (int i = 0; i + 2 < arguments.size(); ++i) {
        bool number = false;
        area[i] = arguments[i + 2].toInt(&number);
        if (!number) {
            std::fprintf(stderr, "screen_grab: %s is not a number\n", qPrintable(arguments[i + 2]));
            return 2;
        }
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(0, area[0], area[1], area[2], area[3]) : QPixmap();
    if (picture.isNull() || !picture.save(arguments[1], "PNG")) {
        std::fprintf(stderr, "screen_grab: cannot save the display to %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
