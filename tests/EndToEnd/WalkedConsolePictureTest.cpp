#include "WalkedConsole.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <random>

namespace walked_console_picture_test {

// The share of darker pixels is read as each pixel's own colour tells its lightness, in
// every format a picture of the screen comes in, and only inside the area asked about.
TEST(WalkedConsolePictures, TheShareOfDarkerPixelsIsWhatTheirColoursTell)
{
    QImage picture(97, 61, QImage::Format_RGB32);
    std::mt19937 colours(7);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(int(colours() % 256), int(colours() % 256), int(colours() % 256)));
    }
    const QRect area(5, 3, 80, 50);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_RGB16}) {
        const QImage shown = picture.convertToFormat(format);
        for (const int lightness : {1, 30, 100, 128, 200, 255}) {
            int darker = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    darker += shown.pixelColor(x, y).lightness() < lightness ? 1 : 0;
            }
            EXPECT_DOUBLE_EQ(Walking::ShareDarker(shown, area, lightness), double(darker) / (80 * 50))
                << "format " << int(format) << ", lightness " << lightness;
        }
    }
    EXPECT_DOUBLE_EQ(Walking::ShareDarker(picture, QRect(200, 200, 10, 10), 100), 1.0);
}

} // namespace walked_console_picture_test
