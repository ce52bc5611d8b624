#include "BoundaryConsole.h"

#include "FeatureQueries.h"
#include "TBoundaryEditWindow.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "FeatureNumbers.h"
#include "ParamNumbers.h"

#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace boundary_edit_window_test {

namespace {

constexpr EParamID CategoriesParam = EParamID(12727);

// The boundary edit window over a real boundary controller whose field holds a work
// region "Home" (id order: Home, Pond, Barn): Pond is categorized "Water", Barn excluded
// with a headland; the category list holds Water, Stones and Trees.
class TBoundaryEditWindowTest : public BoundaryConsole
{
protected:
    void SetUp() override
    {
        BoundaryConsole::SetUp();
        TFieldBoundaryAttributes home = Attributes(RegionTypeWork);
        home.m_Name = QStringLiteral("Home");
        TFieldBoundaryAttributes barn = Attributes(RegionTypeExcluded, QString(), true);
        barn.m_Name = QStringLiteral("Barn");
        m_Field = WriteField("Acme", "Home", "North",
                             {{Square(0, 0, 100), home},
                              {Square(10, 10, 10), Attributes(RegionTypeCategorized, QStringLiteral("Water"))},
                              {Square(50, 50, 10), barn}});
        m_Config.SetParam(CategoriesParam, QStringList {"Water", "Stones", "Trees"}, false);
        m_Boundaries = std::make_unique<TBoundaryController>(nullptr);
        m_Boundaries->LoadField(m_Field);
        m_Ids = m_Boundaries->GetBoundaryIds();
        ASSERT_EQ(m_Ids.size(), 3u);
    }

    void TearDown() override
    {
        m_Window.reset();
        m_Boundaries.reset();
        SetAppFeatures(nullptr);
        BoundaryConsole::TearDown();
    }

    TBoundaryEditWindow &Pick(int boundary, const std::set<int> &enabled = {HeadlandFeature})
    {
        if (!m_Window) {
            // A controller built by the test keeps its own feature set.
            if (!m_Controller)
                Features({HeadlandFeature, TaskDataFeature}, enabled);
            SetAppFeatures(m_Features.get());
            m_Window = std::make_unique<TBoundaryEditWindow>(nullptr);
        }
        m_Window->OnLayerItemPicked(m_Ids[boundary]);
        return *m_Window;
    }

    static QStringList Options(const TPropertyWidget *row) { return row->GetProperties().Options.values(); }

    static void Choose(TPropertyWidget *row, const QString &option)
    {
        row->OnEditProperty();
        row->ChooseOption(Options(row).indexOf(option));
    }

    TFieldBoundaryAttributes Stored(int boundary)
    {
        m_Boundaries->WaitForSaves();
        const TFieldBoundary stored = ReadBack(m_Field).GetBoundaries().at(boundary);
        TFieldBoundaryAttributes attributes;
        attributes.m_Category = stored.m_Category;
        attributes.m_Name = stored.m_Name;
        attributes.m_ExclusionHeadland = stored.m_ExclusionHeadland;
        attributes.m_RegionType = stored.m_RegionType;
        return attributes;
    }

    QString m_Field;
    std::unique_ptr<TBoundaryController> m_Boundaries;
    std::vector<int> m_Ids;
    std::unique_ptr<TBoundaryEditWindow> m_Window;
};

} // namespace

// A picked boundary shows its name, region type and category, the category list offers
// "New...", the empty entry and every category known, and the delete-categories button is
// offered for the ones no boundary carries.
TEST_F(TBoundaryEditWindowTest, APickShowsTheBoundary)
{
    TBoundaryEditWindow &window = Pick(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.GetTitle(), QLatin1String("Edit Boundary"));
    EXPECT_EQ(window.GetRegionTypeRow()->GetPropertyValue(), QLatin1String("Categorized Region"));
    EXPECT_EQ(window.GetCategoryRow()->GetPropertyValue(), QLatin1String("Water"));
    EXPECT_EQ(Options(window.GetCategoryRow()), (QStringList {"New...", "", "Water", "Stones", "Trees"}));
    EXPECT_FALSE(window.GetCategoryRow()->GetProperties().OptionsAvailable.value(1));
    EXPECT_EQ(window.GetUnusedCategories(), (QStringList {"Stones", "Trees"}));
    EXPECT_TRUE(window.GetDeleteCategoriesButton()->isEnabled());
    EXPECT_FALSE(window.GetCategoryRow()->isHidden());
    EXPECT_EQ(window.GetExclusionHeadlandRow()->GetPropertyValue(), QLatin1String("No"));

    Pick(2);
    EXPECT_EQ(window.GetNameRow()->GetPropertyValue(), QLatin1String("Barn"));
    EXPECT_EQ(window.GetRegionTypeRow()->GetPropertyValue(), QLatin1String("Excluded Region"));
    EXPECT_EQ(window.GetCategoryRow()->GetPropertyValue(), QString());
    EXPECT_EQ(window.GetExclusionHeadlandRow()->GetPropertyValue(), QLatin1String("Yes"));
    EXPECT_TRUE(window.GetCategoryRow()->isHidden()) << "the category shows for a region that is not categorized";
}

// With task data a boundary cannot be categorized: three region types instead of four.
TEST_F(TBoundaryEditWindowTest, TaskDataOffersThreeRegionTypes)
{
    Build({TaskDataFeature}, {TaskDataFeature});
    ASSERT_TRUE(m_Controller->IsTaskDataEnabled());
    EXPECT_EQ(Options(Pick(0).GetRegionTypeRow()), (QStringList {"Work Region", "Excluded Region", "Disabled"}));
    m_Controller.reset();
    EXPECT_EQ(Options(Pick(0).GetRegionTypeRow()).size(), 4);
}

// OK stores the edited attributes in the field's boundary file and ends the pick; Cancel
// ends it storing nothing; a categorized region without a category is refused and the
// window stays open.
TEST_F(TBoundaryEditWindowTest, OkStoresCancelStoresNothingAndACategoryIsRequired)
{
    TBoundaryEditWindow &window = Pick(0);
    QSignalSpy handled(&window, &TBoundaryEditWindow::PickHandled);
    window.GetNameRow()->EnterText(QStringLiteral("Cancelled"));
    window.OnCancel();
    EXPECT_EQ(handled.count(), 1);
    EXPECT_EQ(Stored(0).m_Name, QLatin1String("Home"));

    Pick(0);
    Choose(window.GetRegionTypeRow(), QStringLiteral("Categorized Region"));
    EXPECT_FALSE(window.GetCategoryRow()->isHidden());
    window.OnOk();
    ASSERT_NE(window.GetDialog(), nullptr);
    EXPECT_EQ(window.GetDialog()->GetMessage(), QLatin1String("Category must be specified"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(handled.count(), 1);

    Choose(window.GetCategoryRow(), QStringLiteral("Stones"));
    Choose(window.GetExclusionHeadlandRow(), QStringLiteral("Yes"));
    window.GetNameRow()->EnterText(QStringLiteral("Rocky corner"));
    window.OnOk();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(handled.count(), 2);
    const TFieldBoundaryAttributes stored = Stored(0);
    EXPECT_EQ(stored.m_Name, QLatin1String("Rocky corner"));
    EXPECT_EQ(stored.m_RegionType, int(RegionTypeCategorized));
    EXPECT_EQ(stored.m_Category, QLatin1String("Stones"));
    EXPECT_TRUE(stored.m_ExclusionHeadland);
}

// Without headland management the grid has three rows and OK stores no headland, even for
// a boundary that had one.
TEST_F(TBoundaryEditWindowTest, WithoutHeadlandManagementTheHeadlandFlagIsStoredFalse)
{
    TBoundaryEditWindow &window = Pick(2, {});
    EXPECT_EQ(window.GetExclusionHeadlandRow(), nullptr);
    window.OnOk();
    EXPECT_FALSE(Stored(2).m_ExclusionHeadland);
    EXPECT_EQ(Stored(2).m_Name, QLatin1String("Barn"));
}

// "New..." opens the new-category window; its name joins the category list once and the
// job's work regions once, and becomes the boundary's category; Cancel there empties the
// category.
TEST_F(TBoundaryEditWindowTest, ANewCategoryIsAddedOnceAndWorkedInTheJob)
{
    m_Config.SetParam(WorkRegionsParam, QStringList {"Water"}, false);
    TBoundaryEditWindow &window = Pick(1);
    Choose(window.GetCategoryRow(), QStringLiteral("New..."));
    ASSERT_TRUE(window.GetNewCategoryWindow()->isVisible());
    window.GetNewCategoryWindow()->OnCancel();
    EXPECT_EQ(window.GetCategoryRow()->GetPropertyValue(), QString());

    for (int time = 0; time < 2; ++time) {
        Choose(window.GetCategoryRow(), QStringLiteral("New..."));
        window.GetNewCategoryNameRow()->EnterText(QStringLiteral("Wet"));
        window.GetNewCategoryWindow()->OnOk();
    }
    EXPECT_EQ(window.GetCategoryRow()->GetPropertyValue(), QLatin1String("Wet"));
    EXPECT_EQ(m_Config.GetParam(CategoriesParam).toStringList(), (QStringList {"Water", "Stones", "Trees", "Wet"}));
    EXPECT_EQ(m_Config.GetParam(WorkRegionsParam).toStringList(), (QStringList {"Water", "Wet"}));
    EXPECT_TRUE(m_Config.GetParam(ExcludedRegionsParam).toStringList().isEmpty());
    EXPECT_TRUE(Options(window.GetCategoryRow()).contains(QStringLiteral("Wet")));
}

// Deleting the unused categories asks first, keeps the carried ones, clears a chosen one
// that went and leaves nothing to delete.
TEST_F(TBoundaryEditWindowTest, UnusedCategoriesAreDeletedAfterTheQuestion)
{
    TBoundaryEditWindow &window = Pick(1);
    Choose(window.GetCategoryRow(), QStringLiteral("Trees"));
    window.GetDeleteCategoriesButton()->click();
    ASSERT_NE(window.GetDialog(), nullptr);
    EXPECT_EQ(window.GetDialog()->GetMessage(),
              QLatin1String("Do you want to delete the following unused categories: Stones, Trees"));
    EXPECT_EQ(m_Config.GetParam(CategoriesParam).toStringList().size(), 3) << "deleted before the answer";
    window.GetDialog()->OnOk();
    EXPECT_EQ(m_Config.GetParam(CategoriesParam).toStringList(), QStringList {"Water"});
    EXPECT_EQ(window.GetCategoryRow()->GetPropertyValue(), QString());
    EXPECT_EQ(Options(window.GetCategoryRow()), (QStringList {"New...", "", "Water"}));
    EXPECT_FALSE(window.GetDeleteCategoriesButton()->isEnabled());
}

// Delete asks first; the answer removes the boundary from the field's file and ends the
// pick.
TEST_F(TBoundaryEditWindowTest, DeleteRemovesTheBoundaryAfterTheQuestion)
{
    TBoundaryEditWindow &window = Pick(1);
    QSignalSpy handled(&window, &TBoundaryEditWindow::PickHandled);
    window.GetControlButton(0)->click();
    ASSERT_NE(window.GetDialog(), nullptr);
    EXPECT_EQ(window.GetDialog()->GetMessage(), QLatin1String("Are you sure you want to delete the selected boundary?"));
    EXPECT_EQ(m_Boundaries->GetBoundaryIds().size(), 3u);
    window.GetDialog()->OnOk();
    EXPECT_EQ(handled.count(), 1);
    EXPECT_FALSE(window.isVisible());
    m_Boundaries->WaitForSaves();
    const TFieldBoundarySet set = ReadBack(m_Field);
    ASSERT_EQ(set.GetBoundaries().size(), 2u);
    EXPECT_EQ(set.GetBoundaries()[1].m_Name, QLatin1String("Barn"));
}

// The map's scene coordinator delivers a pick from its own thread, by the slot's name and
// queued; the window opens in the GUI thread.
TEST_F(TBoundaryEditWindowTest, APickFromTheRenderingThreadArrivesByName)
{
    Pick(0).OnCancel();
    TBoundaryEditWindow *window = m_Window.get();
    const int id = m_Ids[2];
    bool invoked = false;
    QThread *thread = QThread::create([window, id, &invoked] {
        invoked = QMetaObject::invokeMethod(window, "OnLayerItemPicked", Qt::QueuedConnection, Q_ARG(int, id));
    });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_TRUE(invoked);
    EXPECT_TRUE(TestSupport::WaitUntil([window] { return window->isVisible(); }, 10000));
    EXPECT_EQ(window->GetNameRow()->GetPropertyValue(), QLatin1String("Barn"));
}

} // namespace boundary_edit_window_test
