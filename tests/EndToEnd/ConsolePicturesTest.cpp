#include "ECoverageDisplayType.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TColorSettingsProxy.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace console_pictures_test {

using Walking::ReadyToWalk;
using Walking::ShareDarker;

namespace {

// Once the alarm bar is hidden, the operator taps the map's zoom-in button, then the
// guideline menu in the menu column.
const QPoint ZoomInButton(712, 24);
const QString GuidelineMenu = QStringLiteral("Guidance/GuidelineMenu");
const QString GuidelineChoice = QStringLiteral("Guidelines/Select");
// Where the guideline menu opens its choices, left of the menu column.
const QRect GuidelineChoices(655, 195, 60, 215);

// Where the console keeps the vehicle on its 800 x 600 panel while the map follows it,
// driving north along the AB line at three pixels to the metre, some 10 pixels a second:
// the line is a column near ABLineX, and the 24 m boom's strip reaches from there some 36
// pixels each way, from the boom at VehicleY down to the dashboard at DashboardY.
constexpr int ABLineX = 400;
constexpr int VehicleY = 305;
constexpr int DashboardY = 536;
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

// How far down from the boom the strip reaches without a gap, pixels.
int CoveredLength(const QImage &screen, const QColor &covered)
{
    int length = 0;
    for (int y = VehicleY + 5; y < DashboardY; ++y) {
        if (ShareOfHue(screen, QRect(ABLineX - 30, y, 20, 1), covered, 15) < 0.9)
            break;
        length = y - VehicleY;
    }
    return length;
}

// Waits, with a generous time-out, until the panel's picture shows what the condition
// wants; the last picture taken is kept in picture, and saved as the file for a look.
bool WaitForPicture(TWalkedConsole &console, const std::function<bool(const QImage &)> &condition, QImage &picture,
                    const QString &file, int timeoutMs = 120000)
{
    const bool met = TestSupport::WaitUntil(
        [&] {
            picture = console.Grab();
            return picture.size() == console.Panel() && condition(picture);
        },
        timeoutMs);
    picture.save(file);
    return met;
}

} // namespace

// The console as the run command shows it: the legal notice with its text until it is
// acknowledged, then the main screen with its navigation bar, menu column and map, the AB
// line in the line layer's colour ahead of the vehicle and the strip the boom covers behind
// it in the coverage scale's colour, once the master switch is on, growing as the drive goes
// on; the map's zoom button and the menu column answer a tap. Each picture is taken once the
// console shows what it is of, however late a loaded machine brings it; the pictures stay in
// the build folder's "pictures/drive" folder, so that a failure can be looked at.
TEST(ConsolePictures, TheRunCommandShowsTheNoticeThenTheMapWithTheLineAndTheCoverage)
{
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QDir pictures;
    ReadyToWalk(build, QStringLiteral("drive"), pictures);
    if (IsSkipped() || HasFatalFailure())
        return;
    TWalkedConsole console(build.absolutePath(), QStringLiteral("drive"));
    ASSERT_TRUE(console.Start());

    // The notice: dark lines of text on its light page, not an empty box. A loaded machine
    // may take minutes to bring the console up.
    TShownWidgets widgets;
    if (!console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TLegal")); }, &widgets,
                         180000)) {
        QString output;
        console.Stop(&output);
        FAIL() << "no notice shown; the user log:\n"
               << console.UserLog().toStdString() << "\nthe session:\n"
               << output.toStdString();
    }
    const QRect page(40, 60, 720, 300);
    QImage notice;
    EXPECT_TRUE(WaitForPicture(
        console,
        [&](const QImage &picture) {
            return ShareDarker(picture, page, 100) > 0.03 && 1.0 - ShareDarker(picture, page, 200) > 0.6;
        },
        notice, pictures.filePath(QStringLiteral("legal.png"))))
        << "dark on the page " << ShareDarker(notice, page, 100) << ", light " << 1.0 - ShareDarker(notice, page, 200);
    // The operator reads it to its end and acknowledges it.
    const SShownWidget *text = widgets.Find(QStringLiteral("QPlainTextEdit"));
    const SShownWidget *yes = widgets.FindNamed(QStringLiteral("YES"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(yes, nullptr);
    console.Tap(text->area.center());
    console.Key(QStringLiteral("ctrl+End"));
    console.Tap(yes->area.center());
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TLegal")); }));
    // The alarm raised at the start ("Time not set") lies over the map's buttons: the
    // operator hides it.
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TAlarmWidget")); },
                                &widgets, 120000))
        << "no alarm shows";
    const SShownWidget *alarm = widgets.Find(QStringLiteral("TAlarmWidget"));
    const SShownWidget *hide = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.text == QLatin1String("Hide") && alarm->area.contains(widget.area))
            hide = &widget;
    }
    ASSERT_NE(hide, nullptr);
    console.Tap(hide->area.center());
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TAlarmWidget")); }));

    const QColor line = TColorSettingsProxy::GetTrackColor();
    const QColor covered = CoverageColour();
    // The strip has begun once the master switch is on, and runs under the dashboard once
    // the drive has gone on for a while.
    const struct
    {
        const char *moment;
        int length;
    } moments[] = {{"early", 31}, {"late", DashboardY - VehicleY - 5}};
    QImage screen;
    for (const auto &moment : moments) {
        SCOPED_TRACE(moment.moment);
        EXPECT_TRUE(WaitForPicture(
            console, [&](const QImage &picture) { return CoveredLength(picture, covered) >= moment.length; }, screen,
            pictures.filePath(QStringLiteral("drive-%1.png").arg(QLatin1String(moment.moment)))))
            << "the coverage scale's colour " << covered.name().toStdString() << " reaches "
            << CoveredLength(screen, covered) << " pixels behind the boom, the strip's "
            << screen.pixelColor(ABLineX - 20, VehicleY + 20).name().toStdString();

        // The furniture is drawn: neither bar is the black of an empty screen.
        const SRegion furniture[] = {
            {"navigation bar", QRect(0, 0, NavigationBarWidth, 590)},
            {"menu column", QRect(MenuColumnX + 1, 60, 800 - MenuColumnX - 1, 500)},
        };
        for (const SRegion &region : furniture)
            EXPECT_LT(ShareDarker(screen, region.area, 30), 0.5) << region.what;

        // The AB line ahead of the vehicle, where nothing is covered yet.
        EXPECT_GT(BestColumnNear(screen, ABLineX, 60, VehicleY - 20, line), 0.9)
            << "the line layer's colour " << line.name().toStdString() << ", on the line "
            << screen.pixelColor(ABLineX, VehicleY - 40).name().toStdString();
        // Beside the boom's strip the field is not covered.
        EXPECT_LT(ShareOfHue(screen, QRect(ABLineX + 48, VehicleY + 10, 12, 60), covered, 15), 0.1);
    }

    // The zoom-in button brings the map closer: the strip is wider.
    const int stripRow = VehicleY + 60;
    const int lateWidth = HueWidth(screen, stripRow, covered);
    EXPECT_GE(lateWidth, 66);
    console.Tap(ZoomInButton);
    QImage zoomed;
    EXPECT_TRUE(WaitForPicture(
        console, [&](const QImage &picture) { return HueWidth(picture, stripRow, covered) > lateWidth + 3; }, zoomed,
        pictures.filePath(QStringLiteral("drive-zoomed.png"))))
        << "the strip is " << HueWidth(zoomed, stripRow, covered) << " pixels wide, " << lateWidth << " before";
    EXPECT_GT(ShareDarker(zoomed, GuidelineChoices, 100), 0.8);

    // The guideline menu opens its choices beside the column, where the map was.
    widgets = console.Widgets();
    const SShownWidget *menu = widgets.FindNamed(GuidelineMenu);
    ASSERT_NE(menu, nullptr);
    console.Tap(menu->area.center());
    EXPECT_TRUE(console.WaitUntilStill(GuidelineChoice, widgets));
    QImage choices;
    EXPECT_TRUE(WaitForPicture(
        console, [&](const QImage &picture) { return ShareDarker(picture, GuidelineChoices, 100) < 0.5; }, choices,
        pictures.filePath(QStringLiteral("drive-menu.png"))))
        << "dark where the choices are " << ShareDarker(choices, GuidelineChoices, 100);

    // Ended as a power-off request ends it, the master switch having gone on.
    QString output;
    EXPECT_TRUE(console.Stop(&output)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("console_system_service: input 1 on"))) << output.toStdString();
}

} // namespace console_pictures_test
