/*
 * Checks that a changed product density rescales the calibration factors of all the product's
 * tanks. The fixture puts its own configuration behind the global ConfigManager; each test writes
 * a density to parameter 4, runs the static check and reads the factors back. The check's answer
 * depends on earlier calls: the first one only remembers the density, and later ones compare
 * against it.
 */
#include "TConfigManager.h"
#include "TControllerUIUtils.h"

#include <gtest/gtest.h>

namespace {

// A granular product on two tanks, its factors taken at a density of 0.8.
class TControllerUIUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check takes no arguments, so the global must point to this configuration before the
        // first call.
        ConfigManager = &m_Config;
        m_Config.SetProductParam(Product, 1, QStringLiteral("Urea"));
        m_Config.SetProductParam(Product, 4, 0.8);
        m_Config.SetProductParam(Product, 8, QVariant::fromValue(TTankProfileKeyList {m_Front, m_Rear}));
        m_Config.SetProductCalFactor(Product, m_Front, 0, 2.0);
        // Index 2 of the front tank is left out on purpose: the first test reads it as a factor
        // never given.
        m_Config.SetProductCalFactor(Product, m_Front, 1, 4.0);
        m_Config.SetProductCalFactor(Product, m_Rear, 3, 1.0);
    }
    // m_Config dies with the fixture, so the global must not go on pointing to it.
    void TearDown() override { ConfigManager = nullptr; }

    double Factor(const TTankProfileKey &tank, int index) const
    {
        return m_Config.GetProductCalFactor(Product, tank, index);
    }

    const QString Product = QStringLiteral("urea");
    TConfigManager m_Config;
    const TTankProfileKey m_Front {0, 1, QStringLiteral("{front}")};
    const TTankProfileKey m_Rear {1, 1, QStringLiteral("{rear}")};
};

} // namespace

TEST_F(TControllerUIUtilsTest, AChangedDensityRescalesEveryFactorOfTheProductOnce)
{
    EXPECT_FALSE(TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors()) << "first seen: remembered";
    EXPECT_EQ(Factor(m_Front, 0), 2.0);

    // From 0.8 to 1.0 the ratio is 1.0 / 0.8 = 1.25, so 2.0 becomes 2.5, 4.0 becomes 5.0 and 1.0
    // becomes 1.25.
    m_Config.SetProductParam(Product, 4, 1.0);
    EXPECT_TRUE(TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors());
    EXPECT_DOUBLE_EQ(Factor(m_Front, 0), 2.5);
    EXPECT_DOUBLE_EQ(Factor(m_Front, 1), 5.0);
    EXPECT_DOUBLE_EQ(Factor(m_Rear, 3), 1.25);
    EXPECT_EQ(Factor(m_Front, 2), 0.0) << "a factor never given stays unset";

    EXPECT_FALSE(TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors()) << "the new density is kept";
    EXPECT_DOUBLE_EQ(Factor(m_Front, 0), 2.5);
}

TEST_F(TControllerUIUtilsTest, RoundingAndMissingDensitiesChangeNothing)
{
    // Remembers 0.8. Without this call the first case would return false merely for being the
    // first density seen.
    TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors();
    const struct
    {
        const char *what;
        QVariant density;
    } cases[] = {{"rounding only", 0.8 + 1e-8}, {"no density", QVariant()}, {"zero", 0.0}, {"negative", -1.0},
                 {"no number", QStringLiteral("dense")}};
    for (const auto &c : cases) {
        m_Config.SetProductParam(Product, 4, c.density);
        EXPECT_FALSE(TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors()) << c.what;
        EXPECT_EQ(Factor(m_Front, 0), 2.0) << c.what;
    }
    // Back to a density above zero: scaled against the one the factors were taken at.
    m_Config.SetProductParam(Product, 4, 0.4);
    // The refused densities did not replace the remembered 0.8: 0.4 / 0.8 = 0.5 turns 2.0 into
    // 1.0.
    EXPECT_TRUE(TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors());
    EXPECT_DOUBLE_EQ(Factor(m_Front, 0), 1.0);
}
