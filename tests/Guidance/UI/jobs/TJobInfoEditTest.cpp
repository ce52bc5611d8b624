#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TExpandingCollapsingBlock.h"
#include "TInformation.h"
#include "TJobCropSummary.h"
#include "TJobInfo.h"
#include "TJobInfoEdit.h"
#include "TJobProductSummary.h"
#include "TJobWeatherSummary.h"
#include "TPropertyWidget.h"
#include "TScrollArea.h"
#include "TUnitAbbreviations.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr EParamID ProductKindParam = EParamID(6564);

// The record pages and window over a job information and a configuration of the test's
// own.
class TJobRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedJob = JobInfoPtr;
        JobInfoPtr = &m_Job;
        ConfigManager = &m_Config;
        m_Config.SetParam(ProductKindParam, 0, false);
        TUnitAbbreviations::Initialize();
        m_ScreenHeight = SCREEN_HEIGHT;
    }

    void TearDown() override
    {
        SCREEN_HEIGHT = m_ScreenHeight;
        ConfigManager = nullptr;
        JobInfoPtr = m_SavedJob;
    }

    void SetProducts(const QList<std::tuple<QString, double, QString>> &products, int count)
    {
        const QWriteLocker locker(&m_Job.GetLock());
        for (int i = 0; i < products.size(); ++i) {
            m_Job.SetProductName(i, std::get<0>(products[i]));
            m_Job.SetProductRate(i, std::get<1>(products[i]));
            m_Job.SetProductRateUnits(i, std::get<2>(products[i]));
        }
        m_Job.SetProductCount(count);
    }

    // A product page with its table, restored from the job.
    std::unique_ptr<TJobProductSummary> ProductPage()
    {
        auto page = std::make_unique<TJobProductSummary>();
        page->CreateWidgetBlock();
        page->Restore();
        return page;
    }

    // The row of the page's property with that English name.
    static TPropertyWidget *Row(TSummary &page, const char *englishName)
    {
        for (TEditProperty *property : page.Properties()) {
            if (property->EnglishName == QLatin1String(englishName))
                return page.RowForProperty(property);
        }
        return nullptr;
    }

    static void Type(TPropertyWidget *row, const QString &text)
    {
        row->OnEditProperty();
        row->EnterText(text);
    }

    TJobInfo m_Job;
    TJobInfo *m_SavedJob = nullptr;
    TConfigManager m_Config;
    int m_ScreenHeight = 0;
};

} // namespace

// The crop and weather pages show the job's record in rows, and what the operator types
// there reaches the job only on Store; the two labels keep their trailing blank while
// their English names have none.
TEST_F(TJobRecordTest, CropAndWeatherRowsRoundTripThroughTheJob)
{
    {
        const QWriteLocker locker(&m_Job.GetLock());
        m_Job.SetCropName(QStringLiteral("Wheat"));
        m_Job.SetGrowthStage(QStringLiteral("GS31"));
        m_Job.SetSoilConditions(QStringLiteral("Moist"));
        m_Job.SetWindSpeed(12.5);
        m_Job.SetSkyConditions(QStringLiteral("Clear"));
    }
    TJobCropSummary crop;
    TJobWeatherSummary weather;
    crop.CreateWidgetBlock();
    weather.CreateWidgetBlock();
    EXPECT_EQ(crop.Name(), QLatin1String("Crop"));
    EXPECT_EQ(weather.Description(), QLatin1String("Record the weather conditions."));
    ASSERT_EQ(crop.Properties().size(), 6);
    ASSERT_EQ(weather.Properties().size(), 5);
    EXPECT_EQ(crop.Properties()[4]->Label, QLatin1String("Soil Conditions "));
    EXPECT_EQ(crop.Properties()[4]->EnglishName, QLatin1String("Soil Conditions"));
    EXPECT_EQ(weather.Properties()[4]->Label, QLatin1String("Sky Conditions "));
    EXPECT_EQ(weather.Properties()[4]->EnglishName, QLatin1String("Sky Conditions"));
    EXPECT_EQ(crop.Properties()[2]->Minimum, 1);
    EXPECT_EQ(Row(crop, "Crop Name")->GetPropertyValue(), QLatin1String("Wheat"));
    EXPECT_EQ(Row(crop, "Growth Stage")->GetPropertyValue(), QLatin1String("GS31"));
    EXPECT_EQ(Row(weather, "Wind Speed")->GetNumericalValue(), 12.5);

    Type(Row(crop, "Crop Variety"), QStringLiteral("Skyfall"));
    Type(Row(crop, "Soil Conditions"), QStringLiteral("Dry"));
    Type(Row(weather, "Sky Conditions"), QStringLiteral("Overcast"));
    Row(weather, "Temperature")->EnterNumber(-4.5);
    {
        const QReadLocker locker(&m_Job.GetLock());
        EXPECT_TRUE(m_Job.GetCropVariety().isEmpty()) << "a row reached the job before Store";
    }
    crop.Store();
    weather.Store();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetCropName(), QLatin1String("Wheat"));
    EXPECT_EQ(m_Job.GetCropVariety(), QLatin1String("Skyfall"));
    EXPECT_EQ(m_Job.GetSoilConditions(), QLatin1String("Dry"));
    EXPECT_EQ(m_Job.GetSkyConditions(), QLatin1String("Overcast"));
    EXPECT_EQ(m_Job.GetTemperature(), -4.5);
    EXPECT_EQ(m_Job.GetWindSpeed(), 12.5);
}

// Restore throws away what was typed and shows the job's record again.
TEST_F(TJobRecordTest, RestoreShowsTheJobAgain)
{
    TJobCropSummary crop;
    crop.CreateWidgetBlock();
    Type(Row(crop, "Soil Type"), QStringLiteral("Clay"));
    {
        const QWriteLocker locker(&m_Job.GetLock());
        m_Job.SetSoilType(QStringLiteral("Loam"));
    }
    crop.Restore();
    EXPECT_EQ(Row(crop, "Soil Type")->GetPropertyValue(), QLatin1String("Loam"));
    EXPECT_EQ(crop.Properties()[3]->Texts.value(0), QLatin1String("Loam"));
}

// The products are shown one a row; a row without a name is not recorded and the later
// ones move up; a stored units text that is empty comes back as the first unit.
TEST_F(TJobRecordTest, ProductRowsAreCompactedAndEmptyUnitsShowTheFirstOption)
{
    const QString litres = TUnitAbbreviations::UnitAbbreviations[LIQUID_UNITS[0]];
    const QString gallons = TUnitAbbreviations::UnitAbbreviations[LIQUID_UNITS[1]];
    SetProducts({{QString(), 0, QString()}, {QStringLiteral("Urea"), 80, gallons}, {QString(), 0, QString()},
                 {QStringLiteral("Glyphosate"), 2.5, QString()}},
                4);
    auto page = ProductPage();
    TTableWidget *table = page->GetTable();
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->GetTableStringValue(1, 0), QLatin1String("Urea"));
    EXPECT_EQ(table->GetTableStringValue(1, 2), gallons);
    EXPECT_EQ(table->GetTableValue(3, 2), 0);
    EXPECT_EQ(table->GetTableStringValue(3, 2), litres);

    page->Store();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetProductCount(), 2);
    EXPECT_EQ(m_Job.GetProductName(0), QLatin1String("Urea"));
    EXPECT_EQ(m_Job.GetProductRate(0), 80);
    EXPECT_EQ(m_Job.GetProductRateUnits(0), gallons);
    EXPECT_EQ(m_Job.GetProductName(1), QLatin1String("Glyphosate"));
    EXPECT_EQ(m_Job.GetProductRate(1), 2.5);
    EXPECT_EQ(m_Job.GetProductRateUnits(1), litres);
}

// Without products the table shows one row from the first product slot; left without a
// name it records no product.
TEST_F(TJobRecordTest, NoProductsShowOneRowThatStoresNothing)
{
    SetProducts({{QStringLiteral("Old"), 1, QString()}}, 0);
    auto page = ProductPage();
    ASSERT_EQ(page->GetTable()->rowCount(), 1);
    EXPECT_EQ(page->GetTable()->GetTableStringValue(0, 0), QLatin1String("Old"));
    page->GetTable()->SetTableStringValue(0, 0, QString());
    page->Store();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetProductCount(), 0);
}

// The units offered follow the kind of product: liquid, granular, seed, or every unit
// once in ascending order.
TEST_F(TJobRecordTest, UnitOptionsFollowTheKindOfProduct)
{
    QList<int> all;
    for (const int *list : {LIQUID_UNITS, GRANULAR_UNITS, SEED_UNITS}) {
        const int size = list == LIQUID_UNITS ? 26 : list == GRANULAR_UNITS ? 4 : 2;
        for (int i = 0; i < size; ++i) {
            if (!all.contains(list[i]))
                all.append(list[i]);
        }
    }
    std::sort(all.begin(), all.end());
    const struct
    {
        int kind;
        QList<int> types;
    } cases[] = {
        {0, QList<int>(LIQUID_UNITS, LIQUID_UNITS + 26)},
        {1, QList<int>(GRANULAR_UNITS, GRANULAR_UNITS + 4)},
        {3, QList<int>(SEED_UNITS, SEED_UNITS + 2)},
        {2, all},
        {7, all},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        m_Config.SetParam(ProductKindParam, c.kind, false);
        auto page = ProductPage();
        EXPECT_EQ(page->GetUnitTypes(), c.types);
        const TEditItem units = page->GetTable()->GetColumnItem(2);
        ASSERT_EQ(units.Options.size(), c.types.size());
        EXPECT_EQ(units.Maximum, c.types.size() - 1);
        EXPECT_EQ(units.Options.value(c.types.size() - 1), TUnitAbbreviations::UnitAbbreviations[c.types.last()]);
    }
}

// Add appends a row filled from the job's product slot of that row, so a product dropped
// earlier comes back in its place, and keeps the rates and units of the rows above; it
// stops at the most products a job records.
TEST_F(TJobRecordTest, AddFillsTheNextSlotAndStopsAtTheJobsLimit)
{
    const QString gallons = TUnitAbbreviations::UnitAbbreviations[LIQUID_UNITS[1]];
    SetProducts({{QStringLiteral("Urea"), 80, QString()}, {QStringLiteral("Dropped"), 3, gallons}}, 1);
    auto page = ProductPage();
    TTableWidget *table = page->GetTable();
    ASSERT_EQ(table->rowCount(), 1);
    table->SetTableValue(0, 1, 95);
    table->SetTableValue(0, 2, 4);
    emit page->GetAddButton()->Clicked(0);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->GetTableValue(0, 1), 95);
    EXPECT_EQ(table->GetTableValue(0, 2), 4);
    EXPECT_EQ(table->GetTableStringValue(1, 0), QLatin1String("Dropped"));
    EXPECT_EQ(table->GetTableStringValue(1, 2), gallons);

    while (table->rowCount() < TJobInfo::MaximumProductCount && page->GetAddButton()->isEnabled())
        emit page->GetAddButton()->Clicked(0);
    EXPECT_EQ(table->rowCount(), TJobInfo::MaximumProductCount);
    EXPECT_FALSE(page->GetAddButton()->isEnabled());
    emit page->GetAddButton()->Clicked(0);
    EXPECT_EQ(table->rowCount(), TJobInfo::MaximumProductCount);

    // Every row named: all of them are recorded, and the count says so.
    for (int row = 0; row < table->rowCount(); ++row)
        table->SetTableStringValue(row, 0, QStringLiteral("P%1").arg(row));
    page->Store();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetProductCount(), TJobInfo::MaximumProductCount);
    EXPECT_EQ(m_Job.GetProductName(23), QLatin1String("P23"));
}

// The window holds weather, crop and product in blocks; OK records every page, Cancel
// records nothing and the next showing reads the job again.
TEST_F(TJobRecordTest, WindowStoresEveryPageOnOkAndCancelKeepsTheJob)
{
    SetProducts({{QStringLiteral("Urea"), 80, QString()}}, 1);
    TJobInfoEdit window(nullptr);
    window.ShowWindow(false);
    EXPECT_EQ(window.GetTitle(), QLatin1String("Record Job Info"));
    ASSERT_EQ(window.GetBlocks().size(), 3);
    EXPECT_EQ(window.GetBlocks()[0]->GetEnglishName(), QLatin1String("Weather"));
    EXPECT_EQ(window.GetBlocks()[1]->GetEnglishName(), QLatin1String("Crop"));
    EXPECT_EQ(window.GetBlocks()[2]->GetEnglishName(), QLatin1String("Product"));
    auto &weather = *window.GetPages()[0];
    auto &crop = *window.GetPages()[1];
    auto *products = static_cast<TJobProductSummary *>(window.GetPages()[2]);

    Type(Row(crop, "Crop Name"), QStringLiteral("Barley"));
    Row(weather, "Humidity")->EnterNumber(65);
    products->GetTable()->SetTableStringValue(0, 0, QStringLiteral("Potash"));
    window.OnCancel();
    EXPECT_FALSE(window.isVisible());
    window.ShowWindow(false);
    EXPECT_TRUE(Row(crop, "Crop Name")->GetPropertyValue().isEmpty());
    EXPECT_EQ(products->GetTable()->GetTableStringValue(0, 0), QLatin1String("Urea"));

    Type(Row(crop, "Crop Name"), QStringLiteral("Barley"));
    Row(weather, "Humidity")->EnterNumber(65);
    products->GetTable()->SetTableStringValue(0, 0, QStringLiteral("Potash"));
    window.OnOk();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetCropName(), QLatin1String("Barley"));
    EXPECT_EQ(m_Job.GetHumidity(), 65);
    EXPECT_EQ(m_Job.GetProductName(0), QLatin1String("Potash"));
}

// The window takes the height its open blocks need, never less than its minimum, and
// scrolls with the bar shown once they need more than the screen allows.
TEST_F(TJobRecordTest, WindowHeightFollowsTheOpenBlocksWithinTheScreen)
{
    SCREEN_HEIGHT = 800;
    TJobInfoEdit window(nullptr);
    window.ShowWindow(false);
    QWidget *column = window.GetRecordColumn();
    const auto settled = [&](auto condition) { return TestSupport::WaitUntil(condition, 10000); };
    const int allowance = TASK_WINDOW_FRAME_BORDER_WIDTH + TASK_WINDOW_FRAME_Y_OFFSET + 124;

    // All closed: less than the minimum is needed.
    EXPECT_TRUE(settled([&] { return window.height() == TJobInfoEdit::MinimumHeight; })) << window.height();
    EXPECT_EQ(window.GetScrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The weather block open: the exact height it needs.
    window.GetBlocks()[0]->SetExpanded(true);
    EXPECT_TRUE(settled([&] {
        return column->height() + allowance > TJobInfoEdit::MinimumHeight
            && window.height() == column->height() + allowance;
    })) << window.height() << " for a column of " << column->height();
    EXPECT_LE(window.height(), TJobInfoEdit::HeightLimit());
    EXPECT_EQ(window.GetScrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Every block open: the limit, with the bar.
    window.GetBlocks()[1]->SetExpanded(true);
    window.GetBlocks()[2]->SetExpanded(true);
    EXPECT_TRUE(settled([&] { return window.height() == TJobInfoEdit::HeightLimit(); })) << window.height();
    EXPECT_EQ(window.GetScrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(window.AreUpdatesEnabled());
}

// The operator types a name and a rate into their cells and steps the unit with a press;
// a rate beyond the column's range is kept within it and a text that is no number keeps
// the rate it had.
TEST_F(TJobRecordTest, ProductCellsTakeTheOperatorsEntries)
{
    auto page = ProductPage();
    TTableWidget *table = page->GetTable();
    table->item(0, 0)->setText(QStringLiteral("Urea"));
    table->item(0, 1)->setText(QStringLiteral("85.5"));
    EXPECT_EQ(table->GetTableValue(0, 1), 85.5);
    table->item(0, 1)->setText(QStringLiteral("lots"));
    EXPECT_EQ(table->GetTableValue(0, 1), 85.5);
    table->item(0, 1)->setText(QStringLiteral("5000"));
    EXPECT_EQ(table->GetTableValue(0, 1), 1000);
    emit table->ItemClicked(0, 2);
    emit table->ItemClicked(0, 2);
    EXPECT_EQ(table->GetTableStringValue(0, 2), TUnitAbbreviations::UnitAbbreviations[LIQUID_UNITS[2]]);
    page->Store();
    const QReadLocker locker(&m_Job.GetLock());
    EXPECT_EQ(m_Job.GetProductName(0), QLatin1String("Urea"));
    EXPECT_EQ(m_Job.GetProductRate(0), 1000);
    EXPECT_EQ(m_Job.GetProductRateUnits(0), TUnitAbbreviations::UnitAbbreviations[LIQUID_UNITS[2]]);
}
