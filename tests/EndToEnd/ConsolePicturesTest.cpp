#include "ECoverageDisplayType.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TColorSettingsProxy.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The moments of the drive the pictures are taken at, seconds from its first epoch (ten
// epochs a second): the master switch goes on a few seconds into the drive, once the job
// is back, so the covered strip has begun in the first picture and reaches the bottom
// of the map in the second.
constexpr int EarlyMoment = 16;
constexpr int LateMoment = 40;
// Then the operator taps the map's zoom-in button, and after that the guideline menu in
// the menu column, each a few seconds before a picture.
constexpr int ZoomedMoment = 46;
constexpr int MenuMoment = 51;
const QPoint ZoomInButton(712, 24);
// Before that the operator hides the alarm raised at the start ("Time not set"), whose bar
// lies over the map's buttons; with no bar shown the tap falls beside the menu column.
const QPoint AlarmHideButton(760, 44);
const QPoint GuidelineMenuButton(768, 307);
// Where the guideline menu opens its choices, left of the menu column.
const QRect GuidelineChoices(655, 195, 60, 215);

// Where the console keeps the vehicle on its 800 x 480 panel while the map follows it,
// driving north along the AB line at three pixels to the metre, some 10 pixels a second:
// the line is a column near ABLineX, and the 24 m boom's strip reaches from there some 36
// pixels each way, from the boom at VehicleY down to the dashboard at DashboardY.
constexpr int ABLineX = 400;
constexpr int VehicleY = 245;
constexpr int DashboardY = 416;
constexpr int NavigationBarWidth = 64;
constexpr int MenuColumnX = 736;

struct SRegion
{
    const char *what;
    QRect area;
};

// The share of the area's pixels whose colour lies within the tolerance of the colour.
double ShareNear(const QImage &picture, const QRect &area, const QColor &colour, int tolerance)
{
    int near = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            ++all;
            if (std::abs(pixel.red() - colour.red()) <= tolerance
                && std::abs(pixel.green() - colour.green()) <= tolerance
                && std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++near;
        }
    }
    return all ? double(near) / all : 0.0;
}

// The share of the area's pixels of the colour's hue, strong in colour: the coverage is
// laid over the field's ground partly transparent, which keeps its hue.
double ShareOfHue(const QImage &picture, const QRect &area, const QColor &colour, int tolerance)
{
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int apart = std::abs(pixel.hsvHue() - colour.hsvHue());
            if (pixel.hsvSaturation() > 150 && std::min(apart, 360 - apart) <= tolerance)
                ++near;
        }
    }
    return double(near) / (area.width() * area.height());
}

// How wide the strip of the colour's hue is across the row, pixels.
int HueWidth(const QImage &picture, int y, const QColor &colour)
{
    int width = 0;
    for (int x = NavigationBarWidth; x < MenuColumnX; ++x)
        width += ShareOfHue(picture, QRect(x, y, 1, 1), colour, 15) > 0.5 ? 1 : 0;
    return width;
}

// The best share of pixels of the colour in one column of the rows, among the columns
// around x.
double BestColumnNear(const QImage &picture, int x, int top, int bottom, const QColor &colour)
{
    double best = 0.0;
    for (int column = x - 3; column <= x + 3; ++column)
        best = std::max(best, ShareNear(picture, QRect(column, top, 1, bottom - top), colour, 60));
    return best;
}

// The share of the area's pixels darker than the lightness.
double ShareDarker(const QImage &picture, const QRect &area, int lightness)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixelColor(x, y).lightness() < lightness)
                ++dark;
        }
    }
    return double(dark) / (area.width() * area.height());
}

// The colour the map paints the coverage of the first boom with: the coverage scale's
// level of a covered spot.
QColor CoverageColour()
{
    const TColorMapper scale = TColorManager::DefaultColorMapper(ECoverageDisplayType(0));
    const std::vector<TColorMapping> levels = scale.GetMappings();
    if (levels.empty())
        return scale.GetHighColor();
    const int level = std::clamp(scale.GetValueScaled(10.0), 0, int(levels.size()) - 1);
    return levels[size_t(level)].color;
}

bool OnPath(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

} // namespace

// The console as the run command shows it on a display of its own: the legal notice with
// its text until it is acknowledged, then the main screen with its navigation bar, menu
// column and map, the AB line in the line layer's colour ahead of the vehicle and the
// strip the boom covers behind it in the coverage scale's colour, longer the further the
// drive has gone; the map's zoom button and the menu column answer a tap. The pictures stay in the build folder's "pictures" folder, so that a
// failure can be looked at.
TEST(ConsolePictures, TheRunCommandShowsTheNoticeThenTheMapWithTheLineAndTheCoverage)
{
    for (const char *program : {"Xvfb", "xdotool", "dbus-daemon"}) {
        if (!OnPath(program))
            GTEST_SKIP() << program << " is not installed (scripts/install-deps installs it)";
    }
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString pictures = build.absoluteFilePath(QStringLiteral("pictures"));
    QDir(pictures).removeRecursively();
    const QString script = QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session");

    QProcess session;
    session.setProcessChannelMode(QProcess::MergedChannels);
    const auto tap = [](int moment, const QPoint &at) { return QStringLiteral("%1:%2:%3").arg(moment).arg(at.x()).arg(at.y()); };
    session.start(script, {build.absolutePath(), QStringLiteral("--pictures"), pictures, QString::number(EarlyMoment),
                           QString::number(LateMoment), tap(LateMoment + 1, AlarmHideButton),
                           tap(LateMoment + 2, ZoomInButton),
                           QString::number(ZoomedMoment), tap(ZoomedMoment + 2, GuidelineMenuButton),
                           QString::number(MenuMoment)});
    ASSERT_TRUE(session.waitForStarted(60000));
    ASSERT_TRUE(session.waitForFinished((MenuMoment + 120) * 1000)) << session.readAll().toStdString();
    const QString output = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    // Ended as a power-off request ends it, after the pictures.
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("console_system_service: input 1 on"))) << output.toStdString();

    // The notice: dark lines of text on its light page, not an empty box.
    const QImage notice(pictures + QStringLiteral("/legal.png"));
    ASSERT_EQ(notice.size(), QSize(800, 480));
    const QRect page(40, 60, 720, 300);
    EXPECT_GT(ShareDarker(notice, page, 100), 0.03);
    EXPECT_GT(1.0 - ShareDarker(notice, page, 200), 0.6);

    const QColor line = TColorSettingsProxy::GetTrackColor();
    const QColor covered = CoverageColour();
    // How far down from the boom the strip reaches without a gap, pixels.
    int coveredLength[2] = {0, 0};
    const int moments[] = {EarlyMoment, LateMoment};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(moments[i]);
        const QImage screen(pictures + QStringLiteral("/drive-%1.png").arg(moments[i]));
        ASSERT_EQ(screen.size(), QSize(800, 480));

        // The furniture is drawn: neither bar is the black of an empty screen.
        const SRegion furniture[] = {
            {"navigation bar", QRect(0, 0, NavigationBarWidth, 470)},
            {"menu column", QRect(MenuColumnX + 1, 60, 800 - MenuColumnX - 1, 380)},
        };
        for (const SRegion &region : furniture)
            EXPECT_LT(ShareDarker(screen, region.area, 30), 0.5) << region.what;

        // The AB line ahead of the vehicle, where nothing is covered yet.
        EXPECT_GT(BestColumnNear(screen, ABLineX, 60, VehicleY - 20, line), 0.9)
            << "the line layer's colour " << line.name().toStdString() << ", on the line "
            << screen.pixelColor(ABLineX, VehicleY - 40).name().toStdString();

        // Behind the vehicle the boom's strip, on both sides of the line; beside it the
        // field is not covered.
        for (int y = VehicleY + 5; y < DashboardY; ++y) {
            const QRect row(ABLineX - 30, y, 20, 1);
            if (ShareOfHue(screen, row, covered, 15) < 0.9)
                break;
            coveredLength[i] = y - VehicleY;
        }
        EXPECT_GT(coveredLength[i], 30) << "the coverage scale's colour " << covered.name().toStdString()
                                        << ", the strip's " << screen.pixelColor(ABLineX - 20, VehicleY + 20).name().toStdString();
        EXPECT_LT(ShareOfHue(screen, QRect(ABLineX + 48, VehicleY + 10, 12, 60), covered, 15), 0.1);
    }
    // The strip grows as the drive goes on, until it runs under the dashboard.
    EXPECT_GE(coveredLength[1], DashboardY - VehicleY - 5);

    // The zoom-in button brings the map closer: the strip is wider. The guideline menu
    // opens its choices beside the column, where the map was.
    const QImage late(pictures + QStringLiteral("/drive-%1.png").arg(LateMoment));
    const QImage zoomed(pictures + QStringLiteral("/drive-%1.png").arg(ZoomedMoment));
    const QImage menu(pictures + QStringLiteral("/drive-%1.png").arg(MenuMoment));
    ASSERT_EQ(zoomed.size(), QSize(800, 480));
    ASSERT_EQ(menu.size(), QSize(800, 480));
    const int stripRow = VehicleY + 60;
    EXPECT_GE(HueWidth(late, stripRow, covered), 66);
    EXPECT_GT(HueWidth(zoomed, stripRow, covered), HueWidth(late, stripRow, covered) + 3);
    EXPECT_GT(ShareDarker(zoomed, GuidelineChoices, 100), 0.8);
    EXPECT_LT(ShareDarker(menu, GuidelineChoices, 100), 0.5);
}
