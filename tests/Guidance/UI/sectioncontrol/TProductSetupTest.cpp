#include "TProductSetup.h"

#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TFeatureManager.h"
#include "TImplementProfileManager.h"
#include "TMessageDialog.h"
#include "TProductRateConflict.h"
#include "TProductWizard.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace product_setup_test {

namespace {

TEST(TProductSetup, TheProductTypeGivesTheTitle)
{
    TProductSetup page(nullptr);
    const std::pair<int, const char *> titles[] = {
        {0, "Granular Product Setup"}, {1, "Liquid Product Setup"}, {2, "NH3 Product Setup"}};
    for (const auto &[type, title] : titles) {
        page.SetProductType(type);
        EXPECT_EQ(page.GetProductType(), type);
        EXPECT_EQ(page.windowTitle(), QLatin1String(title));
    }
}

// The products feature: the feature manager makes the product wizard and the
// rate-conflict dialog, which the test then owns.
class TProductFeatures : public TFeatureManager
{
public:
    TProductFeatures(TConfigManager *config, TAppFeatures *features)
        : TFeatureManager(config, nullptr, nullptr, features)
    {
    }
    ~TProductFeatures() override
    {
        delete GetProductWizard();
        delete GetProductRateConflict();
    }
    TMessageDialog *MessageDialog() const { return m_messageDialog; }
};

enum ERow
{
    Type = 0,
    Density = 1,
    Increment = 2,
    Preset1 = 3,
    Preset2 = 4,
};

// Products in the configuration store and a page of one type opened on them.
class TProductSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        ASSERT_TRUE(TestSupport::WriteFile(m_Drive.path() + QStringLiteral("/Features.ini"),
                                           "[Features]\nAvailable=66\nEnabled=66\n"));
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        m_AppFeatures = std::make_unique<TAppFeatures>(&m_Console, nullptr, nullptr);
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        m_Features = std::make_unique<TProductFeatures>(&m_Config, m_AppFeatures.get());
        ASSERT_NE(m_Features->GetProductWizard(), nullptr);
        m_Controller.m_featureManager = m_Features.get();
    }

    void TearDown() override
    {
        m_Page.reset();
        m_Controller.m_featureManager = nullptr;
        m_Features.reset();
        m_AppFeatures.reset();
        TImplementProfileManager::GetInstance().Clear();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        ConfigManager = nullptr;
    }

    void StoreProduct(const QString &name, int type, double increment = 5.0, double preset1 = 20.0,
                      double preset2 = 40.0, double density = 1.2)
    {
        m_Config.SetProductParam(name, 1, name);
        m_Config.SetProductParam(name, 3, type);
        m_Config.SetProductParam(name, 4, density);
        m_Config.SetProductParam(name, 5, increment);
        m_Config.SetProductParam(name, 6, preset1);
        m_Config.SetProductParam(name, 7, preset2);
    }

    TProductSetup &Open(int type)
    {
        m_Page = std::make_unique<TProductSetup>(nullptr);
        m_Page->SetProductType(type);
        m_Page->ShowWindow(true);
        return *m_Page;
    }

    bool EditRow(int row, double value)
    {
        m_Page->OnEditOption(row);
        if (!m_Page->IsEditing())
            return false;
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
        return true;
    }

    QStringList ListTexts() const
    {
        QStringList texts;
        for (int row = 0; row < m_Page->GetTable()->rowCount(); ++row)
            texts.append(m_Page->GetTableStringValue(row, 0));
        return texts;
    }
    const TEditProperty &Row(int row) const { return *m_Page->GetProperty(row); }
    TProductWizard *Wizard() const { return m_Features->GetProductWizard(); }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TAppFeatures> m_AppFeatures;
    TVerdaController m_Controller;
    std::unique_ptr<TProductFeatures> m_Features;
    std::unique_ptr<TProductSetup> m_Page;
};

} // namespace

TEST_F(TProductSetupTest, EachPageListsItsTypeAndOnlyTheNH3PageLimitsItselfToOne)
{
    const struct
    {
        const char *name;
        int page;
        std::vector<std::pair<QString, int>> products;
        QStringList list;
    } cases[] = {
        {"NH3 page without NH3", 2, {{"Urea", 0}}, {"New Product..."}},
        {"NH3 page with one", 2, {{"Urea", 0}, {"Anhydrous", 2}}, {"Anhydrous"}},
        {"granular page, empty", 0, {}, {"New Product..."}},
        {"granular page", 0, {{"Urea", 0}, {"Water", 1}, {"Potash", 0}}, {"New Product...", "Urea", "Potash"}},
        {"liquid page", 1, {{"Urea", 0}, {"Water", 1}}, {"New Product...", "Water"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TConfigManager fresh;
        ConfigManager = &fresh;
        for (const auto &[name, type] : c.products) {
            fresh.SetProductParam(name, 1, name);
            fresh.SetProductParam(name, 3, type);
        }
        Open(c.page);
        EXPECT_EQ(ListTexts(), c.list);
        EXPECT_EQ(m_Page->GetListedProducts().value(0), c.list.value(0) == "New Product..." ? "" : c.list.value(0));
    }
    ConfigManager = &m_Config;
}

TEST_F(TProductSetupTest, OnShowTheFirstProductIsSelectedAndItsValuesLoaded)
{
    StoreProduct("Urea", 0, 7.5, 110.0, 150.0, 0.8);
    StoreProduct("Potash", 0);
    Open(0);
    EXPECT_EQ(m_Page->GetTable()->currentRow(), 1);
    EXPECT_EQ(m_Page->GetSelectedProduct(), "Urea");
    EXPECT_TRUE(Row(Type).Shown);
    EXPECT_EQ(Row(Type).Value, 0);
    EXPECT_FLOAT_EQ(float(Row(Density).Value), 0.8f);
    EXPECT_EQ(Row(Increment).Value, 7.5);
    EXPECT_EQ(Row(Preset1).Value, 110.0);
    EXPECT_EQ(Row(Preset2).Value, 150.0);
    EXPECT_EQ(Row(Increment).UnitsType, EUnitsType(99));
}

TEST_F(TProductSetupTest, TheRowsFollowThePageType)
{
    const struct
    {
        int page;
        bool density;
        bool typeEnabled;
        double typeMaximum;
        EUnitsType densityUnits;
        EUnitsContext densityContext;
        EUnitsType rateUnits;
        int ratePrecision;
    } cases[] = {
        {0, true, true, 1, TUnits::GetDryDensityUnits(), EUnitsContext(5), EUnitsType(99), -1},
        {1, false, true, 1, TUnits::GetLiquidDensityUnits(), EUnitsContext(0), TUnits::GetLiquidVolumePerAreaUnits(),
         100},
        {2, false, false, 2, TUnits::GetLiquidDensityUnits(), EUnitsContext(0), EUnitsType(104), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        StoreProduct(QStringLiteral("Product %1").arg(c.page), c.page);
        Open(c.page);
        // The NH3 page lists its one product without a row before it.
        m_Page->OnItemClicked(c.page == 2 ? 0 : 1, 0);
        EXPECT_EQ(Row(Density).Shown, c.density);
        EXPECT_EQ(Row(Density).Minimum, double(0.1f));
        EXPECT_EQ(Row(Density).Step, double(0.1f));
        EXPECT_EQ(Row(Density).Maximum, 10.0);
        EXPECT_EQ(Row(Density).Precision, 2);
        EXPECT_EQ(Row(Density).UnitsType, c.densityUnits);
        EXPECT_EQ(Row(Density).UnitsContext, c.densityContext);
        EXPECT_EQ(Row(Type).Enabled, c.typeEnabled);
        EXPECT_EQ(Row(Type).Maximum, c.typeMaximum);
        EXPECT_EQ(Row(Type).Options.values().value(int(Row(Type).Value)),
                  QStringList({"Granular", "Liquid", "NH3"}).value(c.page));
        for (int row : {Increment, Preset1, Preset2}) {
            EXPECT_EQ(Row(row).UnitsType, c.rateUnits);
            EXPECT_EQ(Row(row).Precision, c.ratePrecision);
        }
        EXPECT_EQ(EditRow(Type, 0), c.typeEnabled) << "the NH3 type stays";
    }
}

TEST_F(TProductSetupTest, ThePercentModeMakesTheIncrementAShareOfPresetOne)
{
    const struct
    {
        bool percent;
        double minimum, maximum, value;
        QString suffix;
        int precision;
        EUnitsType units;
    } cases[] = {
        {false, 0, 1000000, 5, "", -1, EUnitsType(99)},
        {true, 1, 100, 25, " %", 0, EUnitsType(0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        m_Config.SetParam(EParamID(12762), c.percent, false);
        Open(0);
        EXPECT_EQ(Row(Increment).Minimum, c.minimum);
        EXPECT_EQ(Row(Increment).Maximum, c.maximum);
        EXPECT_EQ(Row(Increment).Value, c.value) << "the default without a product";
        StoreProduct("Urea", 0, 10.0);
        Open(0);
        EXPECT_EQ(Row(Increment).Value, 10.0);
        EXPECT_EQ(Row(Increment).UnitText, c.suffix);
        EXPECT_EQ(Row(Increment).Precision, c.precision);
        EXPECT_EQ(Row(Increment).UnitsType, c.units);
        EXPECT_EQ(Row(Preset1).UnitsType, EUnitsType(99)) << "the presets keep the rate units";
        EXPECT_EQ(Row(Preset1).Precision, c.precision);
        m_Page.reset();
        m_Config.SetProductParam("Urea", 3, 5); // out of every list for the next case
    }
}

TEST_F(TProductSetupTest, EditsAreWrittenToTheSelectedProductAtOnce)
{
    StoreProduct("Urea", 0);
    Open(0);
    const struct
    {
        int row, field;
        double value;
    } edits[] = {{Density, 4, 1.5}, {Increment, 5, 12.0}, {Preset1, 6, 90.0}, {Preset2, 7, 130.0}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.row);
        ASSERT_TRUE(EditRow(e.row, e.value));
        EXPECT_EQ(m_Config.GetProductParam("Urea", e.field).toDouble(), e.value);
    }
    EXPECT_FALSE(m_Features->MessageDialog() && m_Features->MessageDialog()->isVisible());
}

TEST_F(TProductSetupTest, ATypeChangeWarnsIsWrittenAndMovesTheProductToTheOtherList)
{
    StoreProduct("Urea", 0);
    Open(0);
    ASSERT_TRUE(EditRow(Type, 0));
    EXPECT_EQ(m_Features->MessageDialog(), nullptr) << "no change, no warning";

    ASSERT_TRUE(EditRow(Type, 1));
    ASSERT_NE(m_Features->MessageDialog(), nullptr);
    EXPECT_TRUE(m_Features->MessageDialog()->isVisible());
    EXPECT_EQ(m_Features->MessageDialog()->GetMessage(),
              "Changing the Type of the Product may render the Product no longer available for certain Tank types.");
    EXPECT_EQ(m_Config.GetProductParam("Urea", 3).toInt(), 1);
    EXPECT_EQ(Row(Increment).UnitsType, TUnits::GetLiquidVolumePerAreaUnits());
    EXPECT_EQ(Row(Increment).UnitsContext, EUnitsContext(7));

    m_Page->hide();
    m_Page->ShowWindow(true);
    EXPECT_EQ(ListTexts(), QStringList {"New Product..."});
}

TEST_F(TProductSetupTest, ARowWithoutARecordLoadsAndWritesNothing)
{
    StoreProduct("Urea", 0, 7.0);
    Open(0);
    m_Config.SetProductParam("Urea", 1, QString()); // the record is gone
    m_Page->OnItemClicked(1, 0);
    EXPECT_EQ(Row(Increment).Value, 7.0);
    ASSERT_TRUE(EditRow(Increment, 9.0));
    EXPECT_EQ(m_Config.GetProductParam("Urea", 5).toDouble(), 7.0);
}

TEST_F(TProductSetupTest, TheWizardMakesAProductThatTheListThenSelects)
{
    StoreProduct("Urea", 0);
    Open(0);
    m_Page->OnItemClicked(0, 0);
    EXPECT_FALSE(m_Page->isVisible()) << "the wizard takes the page's place";
    EXPECT_TRUE(Wizard()->isVisible());
    EXPECT_EQ(Wizard()->GetProductType(), 0);

    StoreProduct("Potash", 0, 3.0);
    Wizard()->Complete("Potash");
    EXPECT_TRUE(m_Page->isVisible());
    EXPECT_EQ(m_Page->GetSelectedProduct(), "Potash");
    EXPECT_EQ(m_Page->GetTable()->currentRow(), 2);
    EXPECT_EQ(Row(Increment).Value, 3.0);

    // Cancelled: the page comes back with the product it had.
    m_Page->OnItemClicked(0, 0);
    Wizard()->Cancel();
    EXPECT_TRUE(m_Page->isVisible());
    EXPECT_EQ(m_Page->GetSelectedProduct(), "Potash");
    Wizard()->Complete("Elsewhere");
    EXPECT_EQ(m_Page->GetSelectedProduct(), "Potash") << "no longer listening to the wizard";
}

TEST_F(TProductSetupTest, ARateConflictWithAChannelKeepsThePageOpen)
{
    const struct
    {
        double difference;
        bool closes;
    } cases[] = {{0.001, false}, {1e-8, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.difference);
        StoreProduct("Urea", 0, 5.0, 20.0, 40.0);
        m_Config.SetParam(EParamID(6834), true, false);
        m_Config.SetParam(EParamID(7014), "Urea", false);
        m_Config.SetChannelValue(0, 7, 5.0);
        m_Config.SetChannelValue(0, 8, 20.0 + c.difference);
        m_Config.SetChannelValue(0, 9, 40.0);
        Open(0);
        m_Features->GetProductRateConflict()->hide();
        EXPECT_EQ(m_Page->SafeToCloseWindow(), c.closes);
        EXPECT_EQ(m_Features->GetProductRateConflict()->isVisible(), !c.closes);
    }
}

// The page closes with the product's factors following the density the operator gave it.
TEST_F(TProductSetupTest, ClosingRescalesTheFactorsOfAProductWhoseDensityChanged)
{
    StoreProduct("Urea", 0, 5.0, 20.0, 40.0, 1.2);
    const TTankProfileKey tank {0, 1, QStringLiteral("{spreader}")};
    m_Config.SetProductParam("Urea", 8, QVariant::fromValue(TTankProfileKeyList {tank}));
    m_Config.SetProductCalFactor("Urea", tank, 0, 2.0);
    Open(0);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Config.GetProductCalFactor("Urea", tank, 0), 2.0);

    ASSERT_TRUE(EditRow(Density, 1.5));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(m_Config.GetProductCalFactor("Urea", tank, 0), 2.0 * 1.5 / 1.2);
}

TEST_F(TProductSetupTest, CalibrationFactorsAreShownPerImplementAndTank)
{
    qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
    const QString folder = m_Drive.path() + QStringLiteral("/Implements/Spreader");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/Spreader.ini"), "[Parameters]\n6565=1\n"));
    TImplementProfile spreader;
    spreader.displayName = QStringLiteral("Big Spreader");
    spreader.tanks = {TImplementTank {0}, TImplementTank {6}};
    TImplementProfileManager::GetInstance().SetImplementDetails(QStringLiteral("Spreader"), spreader);
    m_Config.SetTankLabel(3, QStringLiteral("Front"));

    StoreProduct("Urea", 0);
    const TTankProfileKey front {0, 0, QStringLiteral("Spreader")};
    const TTankProfileKey rear {1, 3, QStringLiteral("Spreader")};
    const TTankProfileKey gone {0, 0, QStringLiteral("Sold")}; // its profile is no longer stored
    m_Config.SetProductCalFactor("Urea", front, 0, 1.23456);
    m_Config.SetProductCalFactor("Urea", front, 3, 2.0);
    m_Config.SetProductCalFactor("Urea", rear, 0, 0.5);
    m_Config.SetProductCalFactor("Urea", rear, 1, 0.0); // not set
    m_Config.SetProductCalFactor("Urea", rear, 2, 7.25);
    m_Config.SetProductCalFactor("Urea", gone, 0, 9.0);
    m_Config.SetProductParam("Urea", 8, QVariant::fromValue(TTankProfileKeyList {front, gone, rear}));
    Open(0);
    ASSERT_TRUE(m_Page->GetCalFactorButton()->isEnabled());
    EXPECT_TRUE(Row(Increment).Shown);

    m_Page->GetCalFactorButton()->click();
    EXPECT_TRUE(m_Page->AreCalibrationFactorsShown());
    EXPECT_FALSE(Row(Increment).Shown);
    EXPECT_EQ(m_Page->GetCalFactorButton()->text(), "Hide Calibration Factors");
    TTableWidget *table = m_Page->GetCalFactorTable();
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), 4);
    const auto text = [table](int row, int column) { return table->item(row, column)->text(); };
    EXPECT_EQ(table->rowSpan(0, 0), 4);
    EXPECT_EQ(table->rowSpan(0, 1), 2);
    EXPECT_EQ(table->rowSpan(2, 1), 2);
    EXPECT_EQ(text(0, 0), "Big Spreader");
    EXPECT_EQ(text(0, 1), "1");
    EXPECT_EQ(text(2, 1), "2 (Front)") << "a labelled tank of an ISOBUS implement";
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(QStringList({text(0, 2), text(1, 2), text(2, 2), text(3, 2)}),
              QStringList({"1.235", "2.000", "0.500", "7.250"}));

    m_Page->GetCalFactorButton()->click();
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(Row(Increment).Shown);
    EXPECT_EQ(m_Page->GetCalFactorButton()->text(), "Show Calibration Factors");

    // The profiles are read again each time: a deleted implement leaves no factor.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    m_Page->GetCalFactorButton()->click();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2)}), QStringList({"---", "---", "---"}));

    // The view is kept while the page is away.
    m_Page->hide();
    m_Page->ShowWindow(true);
    EXPECT_TRUE(m_Page->AreCalibrationFactorsShown());
    EXPECT_TRUE(table->isVisible());
}

TEST_F(TProductSetupTest, TheFactorButtonWaitsForAProductWithARecord)
{
    Open(0);
    EXPECT_TRUE(m_Page->GetCalFactorButton()->isVisible());
    EXPECT_FALSE(m_Page->GetCalFactorButton()->isEnabled());
    StoreProduct("Urea", 0);
    m_Page->hide();
    m_Page->ShowWindow(true);
    EXPECT_TRUE(m_Page->GetCalFactorButton()->isEnabled());
    m_Config.SetProductParam("Urea", 1, QString());
    m_Page->OnItemClicked(1, 0);
    EXPECT_FALSE(m_Page->GetCalFactorButton()->isEnabled());
}

} // namespace product_setup_test
