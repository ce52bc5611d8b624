#include "TGraph.h"

#include <QImage>
#include <QPalette>
#include <QSignalSpy>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The graph as drawn on the console, where it stands on a dark page.
QImage Picture(TGraph &graph)
{
    graph.resize(350, 300);
    QPalette dark = graph.palette();
    dark.setColor(QPalette::Window, Qt::black);
    graph.setPalette(dark);
    graph.setAutoFillBackground(true);
    return graph.grab().toImage();
}

// The rows of the picture, inside the graph's frame and between the columns given,
// where the line is drawn: those with pixels much lighter than the background.
QList<int> LineRows(TGraph &graph, int fromX, int toX)
{
    const QImage picture = Picture(graph);
    QList<int> rows;
    // Inside the frame, which has 20 px of title above it.
    for (int y = 22; y < picture.height() - 1; ++y) {
        for (int x = fromX; x <= toX; ++x) {
            if (qGray(picture.pixel(x, y)) > 150) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// A supply voltage that stays at 13.8 V is the common reading: its line must lie well
// inside the frame, not on its edge where it reads as an empty graph.
TEST(TGraph, ASteadyReadingIsDrawnInsideTheFrame)
{
    TGraph graph(nullptr, -1000000.0);
    graph.SetDataSource(QStringLiteral("External Voltage"));
    for (int sample = 0; sample < 30; ++sample)
        graph.OnNewData(13.8, QStringLiteral("V"));
    // Right of the scale's texts.
    const QList<int> rows = LineRows(graph, 80, 160);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GT(rows.first(), 24 + 40) << "the line lies on the frame's top";
    EXPECT_LT(rows.last(), 300 - 40) << "the line lies on the frame's bottom";
}

// A reading that rises over a full graph starts at the frame's bottom and ends at its
// top; readings that could not be taken are left out of the scale instead of pulling
// the line down to the no-value marker.
TEST(TGraph, ARisingReadingSpansTheFrameAndMissingSamplesAreLeftOut)
{
    TGraph graph(nullptr, -1000000.0);
    graph.SetDataSource(QStringLiteral("Internal Temperature"));
    for (int sample = 0; sample < TGraph::SampleCount; ++sample)
        graph.OnNewData(sample % 7 == 3 ? -1000000.0 : 40.0 + sample, QString());
    // Left of the scale's texts, and at the right edge.
    const QList<int> start = LineRows(graph, 1, 3);
    const QList<int> end = LineRows(graph, 340, 347);
    ASSERT_FALSE(start.isEmpty());
    ASSERT_FALSE(end.isEmpty());
    EXPECT_GT(start.last(), 300 - 10);
    EXPECT_LT(end.first(), 20 + 10);
}

// The columns inside the frame where the line is drawn, over the rows given.
QList<int> LineColumns(TGraph &graph, int fromY, int toY)
{
    const QImage picture = Picture(graph);
    QList<int> columns;
    for (int x = 1; x < picture.width() - 1; ++x) {
        for (int y = fromY; y <= toY; ++y) {
            if (qGray(picture.pixel(x, y)) > 150) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

struct SteadyCase
{
    const char *name;
    double value;
    double odd; // one sample among the steady ones, or the steady value itself
};

// A reading that never changes from its very first sample (45.0 °C in a cool cab, a
// supply at 0 V, a frost reading) grows a line across the middle of the graph, one
// sample a second, whatever its size and sign; a sample that is no number at all
// leaves a gap instead of blanking the whole graph.
TEST(TGraph, AReadingSteadyFromItsFirstSampleGrowsALineAcrossTheMiddle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const SteadyCase cases[] = {
        {"45.0 degrees", 45.0, 45.0},      {"zero", 0.0, 0.0},
        {"below zero", -12.5, -12.5},      {"large", 250000.0, 250000.0},
        {"small", 0.004, 0.004},           {"one sample not a number", 45.0, nan},
        {"one sample infinite", 45.0, infinity},
    };
    for (const SteadyCase &steady : cases) {
        SCOPED_TRACE(steady.name);
        TGraph graph(nullptr, -1000000.0);
        graph.SetDataSource(QStringLiteral("Internal Temperature"));
        for (int sample = 0; sample < TGraph::SampleCount; ++sample)
            graph.OnNewData(sample == 20 ? steady.odd : steady.value, QStringLiteral("C"));
        // The middle band of the frame, below the scale's top text and above its bottom one.
        const QList<int> columns = LineColumns(graph, 100, 220);
        ASSERT_FALSE(columns.isEmpty()) << "no line in the middle of the graph";
        EXPECT_LT(columns.first(), 10) << "the line does not start at the left";
        EXPECT_GT(columns.last(), 340) << "the line does not reach the right";
        // The line runs on past the odd sample, not only up to it.
        EXPECT_TRUE(columns.contains(175));
        // Right of the scale's texts, however wide the figures.
        const QList<int> rows = LineRows(graph, 200, 300);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_GT(rows.first(), 24 + 40);
        EXPECT_LT(rows.last(), 300 - 40);
    }
}

// Only a few seconds of a steady reading already show as a line, not as nothing.
TEST(TGraph, AFewSamplesOfASteadyReadingShowAsAShortLine)
{
    TGraph graph(nullptr, -1000000.0);
    graph.SetDataSource(QStringLiteral("Internal Temperature"));
    for (int sample = 0; sample < 5; ++sample)
        graph.OnNewData(45.0, QStringLiteral("C"));
    const QList<int> columns = LineColumns(graph, 100, 220);
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_LT(columns.first(), 5);
    EXPECT_GT(columns.last(), 20);
    EXPECT_LT(columns.last(), 40);
}

// On screen the graph asks for its samples by itself; hidden it keeps what it has, and
// shown again it asks on where it left off.
TEST(TGraph, AskForSamplesWhileShownAndAgainAfterBeingHidden)
{
    TGraph graph(nullptr, -1000000.0);
    graph.SetDataSource(QStringLiteral("Internal Temperature"));
    QObject::connect(&graph, &TGraph::GraphCollectNewData, &graph,
                     [&graph] { graph.OnNewData(45.0, QStringLiteral("C")); });
    QSignalSpy asked(&graph, &TGraph::GraphCollectNewData);
    graph.resize(350, 300);
    graph.show();
    ASSERT_TRUE(asked.wait(30000));
    ASSERT_TRUE(asked.count() > 1 || asked.wait(30000));
    graph.hide();
    const int kept = graph.GetSamples().size();
    EXPECT_GE(kept, 2);
    graph.show();
    ASSERT_TRUE(asked.wait(30000)) << "shown again, the graph asks for no sample";
    EXPECT_GT(graph.GetSamples().size(), kept);
    EXPECT_EQ(graph.GetSamples().first(), 45.0);
}

} // namespace
