#include "TGraph.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// The rows of the picture, inside the graph's frame and between the columns given,
// where the line is drawn: those with pixels much lighter than the background.
QList<int> LineRows(TGraph &graph, int fromX, int toX)
{
    graph.resize(350, 300);
    // On the console the graph stands on a dark page.
    QPalette dark = graph.palette();
    dark.setColor(QPalette::Window, Qt::black);
    graph.setPalette(dark);
    graph.setAutoFillBackground(true);
    const QImage picture = graph.grab().toImage();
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

} // namespace
