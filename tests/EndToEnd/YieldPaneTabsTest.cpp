#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace Walking;

namespace {

// The yield-monitor plug-in's window, tab by tab: the tab's button, the title the window
// then shows, the label of its first figure and the button the page offers on its right
// (none on the job totals).
struct STab
{
    const char *button;
    const char *title;
    const char *firstLabel;
    const char *side;
};

const STab Tabs[] = {
    {"HarvestTotals", "Job Totals", "Job Wet Yield", nullptr},
    {"HarvestSubTotals1", "Sub Totals 1", "Totals 1 Average Wet Yield", "ResetTotals"},
    {"HarvestSubTotals2", "Sub Totals 2", "Totals 2 Average Wet Yield", "ResetTotals"},
    {"HarvestSubTotals3", "Sub Totals 3", "Totals 3 Average Wet Yield", "ResetTotals"},
    {"HarvestValues", "Current", "Current Wet Yield", "Product"},
};

const QString Window = QStringLiteral("TYieldMonitorControllerMiniView");
const QString Page = QStringLiteral("TYieldMonitorTankTab");
// The page shows six of its nine figures at a time; the rest scroll in.
constexpr int ShownFigures = 6;
// The stored wet harvest amount of the first sub total, and its sample count.
const QString SubTotal1Harvest = QStringLiteral("7079");
const QString SubTotal1Samples = QStringLiteral("7043");
const QString Harvest1 = QStringLiteral("Totals 1 Wet Harvest Amount");

// A figure as the page writes it: a number and its unit.
const QRegularExpression FigureWithUnit(QStringLiteral("^-?[0-9]+(\\.[0-9]+)? ?\\S+$"));

// The figures the page shows now, each whole: its label not cut, its value with a unit,
// inside the window and the page. Empty when it shows fewer, or a cut or unitless one;
// why goes to the failure message.
QVector<SShownWidget> WholeFigures(const TShownWidgets &now, QString *why)
{
    const SShownWidget *window = now.Find(Window);
    const SShownWidget *page = now.Find(Page);
    QVector<SShownWidget> figures;
    if (!window || !page) {
        *why = QStringLiteral("no page is shown");
        return {};
    }
    for (const SShownWidget &row : now.All()) {
        if (row.type != QLatin1String("ShownRow") || !page->area.intersects(row.area))
            continue;
        if (row.name.endsWith(QChar(0x2026)) || !FigureWithUnit.match(row.text).hasMatch()) {
            *why = QStringLiteral("the figure \"%1\" reads \"%2\"").arg(row.name, row.text);
            return {};
        }
        if (!window->area.contains(row.area) || !page->area.contains(row.area)) {
            *why = QStringLiteral("the figure \"%1\" lies outside the window").arg(row.name);
            return {};
        }
        figures.append(row);
    }
    if (figures.size() != ShownFigures) {
        *why = QStringLiteral("the page shows %1 figures").arg(figures.size());
        return {};
    }
    return figures;
}

// How much of a face stands out from its ground: the share of its pixels (the edge left
// out) whose lightness differs from the face's own by more than a third of the scale.
double ShareStandingOut(const QImage &picture, const QRect &face)
{
    const QRect inside = face.adjusted(3, 3, -3, -3).intersected(picture.rect());
    if (inside.isEmpty())
        return 0.0;
    const int ground = picture.pixelColor(inside.topLeft()).lightness();
    int out = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            out += qAbs(picture.pixelColor(x, y).lightness() - ground) > 85;
    }
    return double(out) / (inside.width() * inside.height());
}

// The stored value of a parameter on the session's drive; empty when none is stored.
QString Stored(const TWalkedConsole &console, const QString &id)
{
    QSettings stored(console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
    return stored.value(QStringLiteral("Parameters/") + id).toString();
}

class YieldPaneTabs : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
    }

    // The tests run side by side: each keeps its drive and pictures apart, named by the
    // start of the test's name and the panel.
    static QString Session()
    {
        const QString test = QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return QStringLiteral("yield-%1-%2x%3")
            .arg(test.section(QLatin1Char('/'), 0, 0).left(10))
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

    // The console at its map, its notice acknowledged and its start alarms put away.
    void ReachTheMap()
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // The window opened from its navigation button.
    void OpenTheWindow(TShownWidgets &widgets)
    {
        widgets = m_Console.Widgets();
        const SShownWidget *open = FindElement(widgets, QStringLiteral("NavYieldMonitor"));
        ASSERT_NE(open, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*open));
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(Window) != nullptr; }, &widgets))
            << Describe(widgets).toStdString();
    }

    // The tab touched; the window then shows its title and its page with every figure whole.
    void ChooseTab(const STab &tab, TShownWidgets &widgets)
    {
        const QString button = QString::fromLatin1(tab.button);
        ASSERT_TRUE(m_Console.WaitUntilStill(button, widgets, true)) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*widgets.FindNamed(button)));
        const QString title = QString::fromLatin1(tab.title);
        QString why;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *window = now.Find(Window);
                if (!window || !now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), title))
                    return false;
                const QVector<SShownWidget> figures = WholeFigures(now, &why);
                return !figures.isEmpty() && figures.first().name == QLatin1String(tab.firstLabel);
            },
            &widgets))
            << "the tab " << tab.title << " shows no page of whole figures (" << why.toStdString() << ") among "
            << Describe(widgets).toStdString();
    }

    QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("harvester"), GetParam()};
};

} // namespace

// The harvester console loads the yield-monitor plug-in, whose code calls back into the
// program's own classes only when the operator uses it. The operator opens its window,
// which shows the current figures at once, and touches every tab: each tab's button shows its picture, each tab its title and its
// figures, label and value with unit, uncut and inside the window, and the button on the
// page's right lies inside the window where it can be touched. The console then ends as
// a power-off request ends it, its data saved, not with a symbol the program lacks.
TEST_P(YieldPaneTabs, EveryTabShowsItsFiguresWholeInsideTheWindow)
{
    ASSERT_TRUE(m_Console.Start());
    ReachTheMap();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenTheWindow(widgets);
    ASSERT_FALSE(HasFatalFailure());
    // The window opens on its first tab, not empty.
    QString why;
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *window = now.Find(Window);
            const QVector<SShownWidget> figures = WholeFigures(now, &why);
            return window && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), QStringLiteral("Current"))
                   && !figures.isEmpty() && figures.first().name == QLatin1String("Current Wet Yield");
        },
        &widgets))
        << "the window opens without the current figures (" << why.toStdString() << ")";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("opened.png")));

    for (const STab &tab : Tabs) {
        SCOPED_TRACE(tab.button);
        ChooseTab(tab, widgets);
        ASSERT_FALSE(HasFatalFailure());
        const SShownWidget *window = widgets.Find(Window);
        const SShownWidget *page = widgets.Find(Page);
        ASSERT_TRUE(window && page);
        for (const char *side : {"ResetTotals", "Product"}) {
            const SShownWidget *button = widgets.Find(QStringLiteral("TPushButton"), QString::fromLatin1(side));
            const bool offered = button && page->area.intersects(button->area);
            EXPECT_EQ(offered, tab.side && qstrcmp(side, tab.side) == 0) << side << " on " << tab.title;
            if (offered)
                EXPECT_TRUE(window->area.contains(button->area) && button->enabled)
                    << side << " lies at " << button->area.x() << "," << button->area.y() << " outside the window";
        }
        const QImage screen = m_Console.Grab();
        for (const STab &face : Tabs) {
            const SShownWidget *button = widgets.FindNamed(QString::fromLatin1(face.button));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(window->area.contains(button->area)) << face.button << " lies outside the window";
            EXPECT_GT(ShareStandingOut(screen, button->area), 0.08) << face.button << " has an empty face";
        }
        screen.save(m_Pictures.filePath(PictureName(QString::fromLatin1(tab.button))));
    }

    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

// A sub total that holds a harvest: its reset button asks whether to clear it, and the
// operator's yes clears it on the page and in the stored figures.
TEST_P(YieldPaneTabs, TheResetOfASubTotalClearsItAfterTheOperatorSaysYes)
{
    ASSERT_TRUE(m_Console.Start());
    ReachTheMap();
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    {
        QSettings stored(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Parameters/") + SubTotal1Harvest, 2500.0);
        stored.setValue(QStringLiteral("Parameters/") + SubTotal1Samples, 40);
    }
    ASSERT_TRUE(m_Console.Restart());
    ReachTheMap();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenTheWindow(widgets);
    ASSERT_FALSE(HasFatalFailure());
    ChooseTab(Tabs[1], widgets);
    ASSERT_FALSE(HasFatalFailure());
    const auto harvest = [](const TShownWidgets &now) {
        const SShownWidget *row = now.Find(QStringLiteral("ShownRow"), Harvest1);
        return row ? row->text.section(QLatin1Char(' '), 0, 0).toDouble() : -1.0;
    };
    // The job's stored figures reach the page once the console has loaded the job.
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return harvest(now) > 0.0; }, &widgets))
        << "the stored harvest is not shown: " << Describe(widgets).toStdString();

    const SShownWidget *reset = widgets.Find(QStringLiteral("TPushButton"), QStringLiteral("ResetTotals"));
    ASSERT_NE(reset, nullptr);
    m_Console.Tap(Centre(*reset));
    const SShownWidget *dialog = nullptr;
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            dialog = now.Find(QStringLiteral("TMessageDialog"));
            return dialog && now.ShowsTextWithin(dialog->area, QStringLiteral("All Totals 1 will be reset"));
        },
        &widgets))
        << "the reset asks nothing: " << Describe(widgets).toStdString();
    EXPECT_TRUE(dialog->title == QLatin1String("Clear Totals 1")
                || widgets.ShowsTextWithin(dialog->area, QStringLiteral("Clear Totals 1")))
        << "the question is titled " << dialog->title.toStdString();
    const QRect question = dialog->area;
    const SShownWidget *yes = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.text == QLatin1String("Yes") && question.contains(widget.area))
            yes = &widget;
    }
    ASSERT_NE(yes, nullptr) << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*yes));
    // The page eases its figures towards the cleared ones.
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const double shown = harvest(now);
            return !now.Find(QStringLiteral("TMessageDialog")) && shown >= 0.0 && shown < 1.0;
        },
        &widgets, 120000))
        << "the harvest is not cleared: " << Describe(widgets).toStdString();
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    EXPECT_EQ(Stored(m_Console, SubTotal1Harvest).toDouble(), 0.0);
    EXPECT_EQ(Stored(m_Console, SubTotal1Samples).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, YieldPaneTabs, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
