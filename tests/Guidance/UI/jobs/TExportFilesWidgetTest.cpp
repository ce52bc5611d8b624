/*
 * Checks the transfer widget's initial state, its two texts and its progress range through the
 * getters, without showing it.
 */
#include "TExportFilesWidget.h"

#include <gtest/gtest.h>

// The bar takes percentages only: 101 and a negative value leave it as it was.
TEST(TExportFilesWidgetTest, TheBarTakesPercentagesOnly)
{
    TExportFilesWidget widget(nullptr);
    EXPECT_EQ(widget.windowModality(), Qt::WindowModal);
    EXPECT_EQ(widget.size(), QSize(234, 210));
    EXPECT_EQ(widget.GetActivityText(), QStringLiteral("Data Transfer"));
    widget.SetText(QStringLiteral("Loading Maps"), QStringLiteral("north.shp"));
    EXPECT_EQ(widget.GetActivityText(), QStringLiteral("Loading Maps"));
    EXPECT_EQ(widget.GetFileText(), QStringLiteral("north.shp"));

    widget.SetProgress(40);
    // The bar stands at 40 first, so that ignoring differs from clamping: 101 cut to 100 or -1
    // raised to 0 would fail the check below.
    for (int ignored : {101, -1, 1000})
        widget.SetProgress(ignored);
    EXPECT_EQ(widget.GetProgress(), 40);
    widget.SetProgress(100);
    EXPECT_EQ(widget.GetProgress(), 100);
    widget.SetProgress(0);
    EXPECT_EQ(widget.GetProgress(), 0);
}
