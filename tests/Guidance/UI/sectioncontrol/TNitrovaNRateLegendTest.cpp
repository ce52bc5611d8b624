#include "TNitrovaNRateLegend.h"

#include "../mapscreen/MapScreenEnvironment.h"
#include "TColorMapper.h"
#include "TColorMappingEditor.h"
#include "TFieldValueMap.h"
#include "TMessageDialog.h"
#include "TWorldModel.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool HasPixel(const QVector<QImage> &images, const QColor &color)
{
    for (const QImage &image : images) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).rgb() == color.rgb())
                    return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(NitrovaNRateLegend, EditingWaitsForAJobAndAnEditedScaleRepaintsTheFieldValueMap)
{
    TMapScreenEnvironment env;
    QWidget map;
    TNitrovaNRateLegend legend(&map, 0, false);
    legend.SetContentRect(QRect(0, 0, 80, 30));
    legend.setFixedSize(80, 30);
    map.show();
    legend.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));

    legend.click();
    ASSERT_NE(legend.GetCannotEditDialog(), nullptr);
    EXPECT_TRUE(legend.GetCannotEditDialog()->isVisible());
    EXPECT_EQ(legend.GetCannotEditDialog()->GetMessage(), "No job has been loaded.  The legend cannot be edited.");
    legend.GetCannotEditDialog()->hide();

    TFieldValueMap &values = WorldModel.m_FieldValueMap;
    values.AddValue(TGeographicPoint(), TWorldPoint(), TWorldPoint(0, 1), 42.0f);
    values.AddValue(TGeographicPoint(), TWorldPoint(10, 0), TWorldPoint(0, 1), 42.0f);
    values.SetValid();
    env.LoadJob();
    legend.click();
    EXPECT_FALSE(legend.GetCannotEditDialog()->isVisible());

    TColorMapper scale(10.0);
    scale.SetAllMappings({{0.0, 100.0, QColor(9, 8, 7)}}, 10);
    legend.GetEditor()->SetColorMapper(scale);
    legend.OnColorMappingChanged();
    EXPECT_EQ(env.m_Colors.GetColorMapping(0, 0, CropSensorDisplay), scale) << "one scale for every view";
    QVector<QImage> images;
    values.GetTiles(nullptr, &images);
    EXPECT_TRUE(HasPixel(images, QColor(9, 8, 7)));
    values.Clear();
}
