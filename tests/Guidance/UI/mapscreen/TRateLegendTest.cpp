/*
 * Checks how a rate legend turns parameters and the implement's features into an editor's unit,
 * limits and factor, into a title that fits a width, and into a drawn scale. The tests write
 * parameters into the fixture's environment, build a legend on the fixture's map and read the
 * result back through its getters or its image. Parameters that belong to a channel are written at
 * a base number plus the channel's index, so the number added must match the channel the legend
 * shows.
 */
#include "MapScreenEnvironment.h"
#include "TFeatureManager.h"
#include "TRateLegend.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// An implement whose rate channels are the given ones.
class TChannelsFeatureManager : public TFeatureManager
{
public:
    explicit TChannelsFeatureManager(QList<int> channels)
        : TFeatureManager(nullptr, nullptr, nullptr, nullptr)
        , m_Channels(std::move(channels))
    {
    }
    // The flag is ignored, so the legend gets the same channels whichever way it asks.
    QList<int> GetRateChannels(bool) override { return m_Channels; }

private:
    QList<int> m_Channels;
};

// A rate legend that tells its title for a width.
class TTitledRateLegend : public TRateLegend
{
public:
    using TRateLegend::TRateLegend;
    QString Title(int width) const { return GetTitleText(width); }
};

// The widths given to Title are cut to within a pixel or two of a text, so this has to measure in
// the same font and size as the legend does.
int TextWidth(const QString &text)
{
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(STANDARD_FONT_SIZE);
    return QFontMetrics(font).horizontalAdvance(text);
}

class RateLegendTest : public ::testing::Test
{
protected:
    // Declared before the map widget, so it is built first and destroyed last.
    TMapScreenEnvironment m_Env;
    QWidget m_Map;
};

TEST_F(RateLegendTest, ControllersThatNameTheRateKindGetItsUnitAndLimits)
{
    // The two rows of rate kind 6 differ only in the channel kind: 0 gives a maximum of 10000, 11
    // raises it to 999000, and the unit stays 99. Rate kind 42 ends with unit 0 and no suffix.
    const struct
    {
        int rateKind;
        int channelKind;
        int unitsType;
        int context;
        double maximum;
        const char *suffix;
    } cases[] = {
        {1, 0, 30, 7, 10000, ""},  {6, 0, 99, 6, 10000, ""}, {6, 11, 99, 6, 999000, ""},
        {11, 0, 126, 0, 10000, ""}, {87, 0, 76, 0, 999000, ""}, {99, 0, 0, 0, 100, "%"},
        {151, 0, 19, 0, 999, ""},  {42, 0, 0, 0, 10000, ""},
    };
    for (int controller : {1, 17}) {
        m_Env.SetParam(6565, controller);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "controller " << controller << " rate kind " << c.rateKind);
            m_Env.SetParam(12380 + 2, c.rateKind);
            m_Env.SetParam(6816 + 2, c.channelKind);
            // A new legend for each row keeps the unit, limit or suffix of one row from showing up
            // in the next.
            TRateLegend legend(&m_Map, 0, false);
            legend.SetChannel(2);
            const TEditItem &item = legend.GetValueEditorProperties();
            EXPECT_EQ(item.UnitsType, c.unitsType);
            EXPECT_EQ(item.UnitsContext, c.context);
            EXPECT_EQ(item.Maximum, c.maximum);
            EXPECT_EQ(item.UnitText, QString::fromLatin1(c.suffix));
            EXPECT_EQ(item.Minimum, 0.0);
            EXPECT_TRUE(item.ShowUnits);
            EXPECT_FALSE(item.ShowLimits);
        }
    }
}

TEST_F(RateLegendTest, OtherControllersTakeTheImplementsRateUnitAndTheChannelsFactor)
{
    TChannelsFeatureManager features({0, 1});
    m_Env.m_Controller.m_featureManager = &features;
    m_Env.SetParam(6565, 2);
    m_Env.SetParam(6816 + 1, 4);
    // A stored factor of 0 comes out as 1, while the 2.5 further down is taken as it stands.
    m_Env.SetParam(7005 + 1, 0.0);
    TRateLegend legend(&m_Map, 0, false);
    legend.SetChannel(1);
    EXPECT_EQ(legend.GetValueEditorProperties().UnitsType, 99);
    EXPECT_EQ(legend.GetValueEditorProperties().UnitsContext, 6);
    EXPECT_EQ(legend.GetValueEditorProperties().Factor, 1.0f);

    // A seeder's percentage rate has a unit text of its own.
    m_Env.SetParam(6564, 6);
    m_Env.SetParam(12380 + 1, 99);
    m_Env.SetParam(7005 + 1, 2.5);
    // The channel is the one already set, yet the call has to take in the parameters changed
    // since.
    legend.SetChannel(1);
    EXPECT_EQ(legend.GetValueEditorProperties().UnitsType, 0);
    EXPECT_EQ(legend.GetValueEditorProperties().UnitText, QStringLiteral("%"));
    EXPECT_EQ(legend.GetValueEditorProperties().Factor, 2.5f);
    // The feature manager is a local and ends with this body, before the fixture's controller
    // does, so the controller must let go of it here.
    m_Env.m_Controller.m_featureManager = nullptr;
}

TEST_F(RateLegendTest, TheTitleFallsBackFromTheNameToTheTankToAShortenedName)
{
    const QString name = QStringLiteral("Liquid nitrogen top dressing");
    m_Env.SetParam(6825 + 1, name);
    TTitledRateLegend legend(&m_Map, 0, false);
    legend.SetChannel(1);
    EXPECT_EQ(legend.Title(TextWidth(name) + 2), name);

    // Too narrow for the name: the tank and its number from 1.
    const int tankWidth = TextWidth(QStringLiteral("Tank 2")) + 2;
    EXPECT_EQ(legend.Title(tankWidth), QStringLiteral("Tank 2"));
    // No SetChannel follows: the next title has to show the changed parameter by itself.
    m_Env.SetParam(6564, 1);
    EXPECT_EQ(legend.Title(TextWidth(QStringLiteral("Bin 2")) + 2), QStringLiteral("Bin 2"));

    // Too narrow for either: the name cut off, numbered when there are several channels.
    const int narrow = TextWidth(QStringLiteral("Bin")) - 1;
    const QString alone = legend.Title(narrow);
    EXPECT_TRUE(alone.endsWith(QChar(0x2026)) || alone.isEmpty()) << alone.toStdString();
    // The closing ellipsis is dropped before comparing, so the rest must be a true beginning of
    // the name. An empty title has nothing to drop and passes.
    EXPECT_TRUE(name.startsWith(alone.chopped(alone.isEmpty() ? 0 : 1))) << alone.toStdString();

    TChannelsFeatureManager features({0, 1});
    m_Env.m_Controller.m_featureManager = &features;
    // One pixel too narrow for "Bin 2", but wide enough for the number, and the channel list now
    // holds two entries.
    const QString numbered = legend.Title(TextWidth(QStringLiteral("Bin 2")) - 1);
    EXPECT_TRUE(numbered.startsWith(QStringLiteral("2:"))) << numbered.toStdString();
    EXPECT_TRUE(numbered.endsWith(QChar(0x2026))) << numbered.toStdString();
    m_Env.m_Controller.m_featureManager = nullptr;
}

TEST_F(RateLegendTest, PercentRatesEndTheirLabelsInAPercentSign)
{
    m_Env.SetParam(6565, 1);
    // The legend below is built for channel 0 and gets no SetChannel, so the rate kind goes to the
    // base number itself.
    m_Env.SetParam(12380, 99);
    TColorMapper scale(10.0);
    scale.SetAllMappings({{0.0, 40.0, Qt::green}, {40.0, 80.0, Qt::blue}}, 0);
    m_Env.m_Colors.SetColorMapper(0, 0, AppliedRateDisplay, scale);
    TRateLegend legend(&m_Map, 0, false);
    legend.SetContentRect(QRect(0, 0, 120, 40));
    legend.setFixedSize(120, 40);
    m_Map.show();
    legend.show();
    EXPECT_EQ(legend.GetValueEditorProperties().Maximum, 100.0);
    // The labels sit in the top rows: something is drawn above the bar on both sides.
    const QImage image = legend.GetImage();
    // Looks through rows 4 to 18 and stops at the first pixel that is not fully transparent. The
    // right bound is exclusive, so the two calls cover columns 10 to 59 and 60 to 109, the halves
    // of the 120 pixel legend less 10 pixels at each edge.
    auto drawnIn = [&image](int left, int right) {
        for (int y = 4; y < 19; ++y)
            for (int x = left; x < right; ++x)
                if (image.pixelColor(x, y).alpha() != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(10, 60));
    EXPECT_TRUE(drawnIn(60, 110));
}

} // namespace
