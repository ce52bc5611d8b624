/*
 * Opens the feature pages the way a user does, through the setup window's menus, and checks that
 * the right screen comes up. Open builds the console, the setup manager and the screens 89 to 92;
 * FeaturesMenu then walks down the menu tree by key, and Choose touches an item in it. The screens
 * live in the navigator's global list, so each test has to remove them again.
 */
#include "SelectFeatureConsole.h"

#include "TConfigMenu.h"
#include "TScreenNavigator.h"
#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TSelectFeatureKinlets.h"
#include "TSetupManager.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace {

class TSelectFeatureMenuTest : public SelectFeatureConsole
{
protected:
    // Leaves the console unbuilt; Open does that with the features of the test.
    void SetUp() override { ControllerConsole::SetUp(); }

    void TearDown() override
    {
        // The screens were created with the setup manager and the user levels, so they are removed
        // and their pending deletions carried out before those two go.
        for (int id : {89, 90, 91, 92})
            TScreenNavigator::RemoveScreen(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_Manager.reset();
        SelectFeatureConsole::TearDown();
    }

    // The setup window with the feature screens, created and set up as the application
    // does it.
    void Open(const std::set<int> &available)
    {
        Console(available);
        m_Manager = std::make_unique<TSetupManager>(nullptr, m_Levels.get(), m_Features.get());
        m_Manager->Setup();
        TScreenNavigator::AddScreen<TSelectFeatureConsole>(89, m_Manager.get(), m_Levels.get());
        TScreenNavigator::AddScreen<TSelectFeatureGuidance>(90, m_Manager.get());
        TScreenNavigator::AddScreen<TSelectFeatureImplement>(91, m_Manager.get(), m_Levels.get());
        // Feature 31 alone decides whether screen 92 exists; offering a link such as 32 without it
        // adds no screen.
        if (available.count(31))
            TScreenNavigator::AddScreen<TSelectFeatureKinlets>(92, m_Manager.get());
        // Screen 92 is not set up here, yet it must have its title and rows once it is opened from
        // the menu.
        for (int id : {89, 90, 91})
            TScreenNavigator::SetupScreen(id);
        // Comes after the screens have been added, so the menus are brought up to date with all of
        // them in place.
        m_Manager->UpdateMenus();
        m_Manager->show();
    }

    // The menu element of the key in the menu, null when there is none.
    static TConfigMenuElement *Element(TConfigMenu *menu, const QString &key)
    {
        // A null menu counts as an empty one, which lets callers pass on a submenu without testing
        // it first.
        for (TConfigMenuElement *element : menu ? menu->GetItems() : QVector<TConfigMenuElement *>()) {
            if (element->GetKey() == key)
                return element;
        }
        return nullptr;
    }

    // Setup > System > Features.
    TConfigMenu *FeaturesMenu()
    {
        TConfigMenuElement *system = Element(m_Manager->GetRootMenu(), QStringLiteral("System"));
        TConfigMenuElement *features = system ? Element(system->GetSubMenu(), QStringLiteral("Features")) : nullptr;
        return features ? features->GetSubMenu() : nullptr;
    }

    // Touches the item of the key in the features menu.
    void Choose(const QString &key)
    {
        TConfigMenu *menu = FeaturesMenu();
        ASSERT_NE(menu, nullptr);
        const QVector<TConfigMenuElement *> items = menu->GetItems();
        // The click takes a position and not an element, hence the search by index.
        for (int index = 0; index < items.size(); ++index) {
            if (items[index]->GetKey() == key) {
                menu->OnItemClicked(index);
                return;
            }
        }
        FAIL() << "no item " << key.toStdString();
    }

    std::unique_ptr<TSetupManager> m_Manager;
};

} // namespace

TEST_F(TSelectFeatureMenuTest, TheFeaturesMenuOpensEachFeatureScreen)
{
    Open({0, 2, 31, 32, 64});
    const struct
    {
        const char *key;
        int screen;
        const char *title;
    } items[] = {
        {"Console", 89, "Console Features"},
        {"Guidance", 90, "Guidance Features"},
        {"Implement", 91, "Implement Features"},
        {"Kinlets", 92, "Kinlet Features"},
    };
    for (const auto &c : items) {
        // Names the menu key in any failure, as all four items share the checks below.
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Element(FeaturesMenu(), QLatin1String(c.key)));
        Choose(QLatin1String(c.key));
        EXPECT_EQ(m_Manager->GetCurrentScreenId(), c.screen);
        TWindow *page = TScreenNavigator::GetScreen(c.screen);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->windowTitle(), QLatin1String(c.title));
    }
    // Shown, the Kinlet screen offers the link on offer.
    EXPECT_TRUE(static_cast<TSelectFeature *>(TScreenNavigator::GetScreen(92))->Row(TSelectFeature::FirstKinletRow).Shown);
}

TEST_F(TSelectFeatureMenuTest, WithoutOtherMakersLinksThereIsNoKinletScreen)
{
    Open({0, 2});
    // Both must be missing: a menu item without its screen would lead nowhere.
    EXPECT_EQ(TScreenNavigator::GetScreen(92), nullptr);
    EXPECT_EQ(Element(FeaturesMenu(), QStringLiteral("Kinlets")), nullptr);
}
