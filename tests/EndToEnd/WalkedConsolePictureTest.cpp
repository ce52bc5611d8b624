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

// A face's colours are told apart in every format, counted on every second pixel of the
// area alone, and up to the count that tells a drawn face.
TEST(WalkedConsolePictures, TheColoursOfAFaceAreCountedInsideItsArea)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // A frame on the odd rows and columns, which the count steps over, and a caption of
    // two colours inside.
    for (int x = 0; x < 40; ++x)
        picture.setPixel(x, 1, qRgb(255, 0, 0));
    picture.setPixel(4, 4, qRgb(250, 250, 250));
    picture.setPixel(6, 4, qRgb(0, 0, 0));
    for (int x = 20; x < 40; x += 2) {
        for (int y = 0; y < 20; y += 2)
            picture.setPixel(x, y, qRgb(x * 6, y * 12, 7));
    }
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        const QImage shown = picture.convertToFormat(format);
        EXPECT_EQ(Walking::Colours(shown, QRect(0, 0, 4, 4)), 1) << int(format);
        EXPECT_EQ(Walking::Colours(shown, QRect(0, 0, 20, 20)), 3) << int(format);
        EXPECT_EQ(Walking::Colours(shown, QRect(20, 0, 20, 20)), Walking::ColoursCounted) << int(format);
        EXPECT_EQ(Walking::Colours(shown, QRect(60, 60, 5, 5)), 0) << int(format);
    }
}

} // namespace walked_console_picture_test
