#include "TGen2Component.h"

#include "TControllerEngine.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A component whose languages are the one test translation, as a plug-in would have.
class TTestComponent : public TGen2Component
{
public:
    explicit TTestComponent(QString translation = QString())
        : m_Translation(std::move(translation))
    {
    }

    void CreateScreens() override {}
    void SetupLanguages() override { LoadModuleLanguage(m_Translation); }

    const QList<QTranslator *> &Translators() const { return m_Translators; }

private:
    QString m_Translation;
};

} // namespace

TEST(TGen2Component, TranslatorOfAMissingFileStaysInstalled)
{
    TTestComponent component(QStringLiteral("/nonexistent/missing_de.qm"));
    component.SetupLanguages();

    ASSERT_EQ(component.Translators().size(), 1);
    QTranslator *translator = component.Translators().first();
    EXPECT_TRUE(translator->isEmpty());
    // Removing succeeds only for an installed translator; put it back for the cleanup.
    EXPECT_TRUE(QCoreApplication::removeTranslator(translator));
    QCoreApplication::installTranslator(translator);

    component.Finalise();
    EXPECT_TRUE(component.Translators().isEmpty());
}

TEST(TGen2Component, RemoveLanguagesOnAnEmptyListDoesNothing)
{
    TTestComponent component;
    component.RemoveLanguages();
    EXPECT_TRUE(component.Translators().isEmpty());
}

TEST(TGen2Component, ReloadingTwiceLeavesOneSetInstalled)
{
    TTestComponent component(QStringLiteral("/nonexistent/module_de.qm"));
    component.SetupLanguages();
    component.ReloadLanguages();
    component.ReloadLanguages();

    ASSERT_EQ(component.Translators().size(), 1);
    QTranslator *translator = component.Translators().first();
    EXPECT_TRUE(QCoreApplication::removeTranslator(translator));
    QCoreApplication::installTranslator(translator);
    component.Finalise();
}

TEST(TGen2Component, ShowScreenOfAnUnregisteredIdDoesNothing)
{
    TGen2Component::ShowScreen(4711);
    TGen2Component::ShowScreen(-1);
    SUCCEED();
}

namespace {

class TCountingEngine : public TControllerEngine
{
public:
    void UpdateData() override { updates.push_back(clock.elapsed()); }

    QElapsedTimer clock;
    std::vector<qint64> updates;
};

} // namespace

TEST(TControllerEngine, UpdatesEvery200Milliseconds)
{
    TCountingEngine engine;
    engine.clock.start();
    engine.Initialise();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return engine.updates.size() >= 5; }));
    engine.Finalise();

    // A loaded machine may run a tick late, and the next one early to keep the period:
    // the period shows over all the ticks, with room for a slow machine above it.
    const qint64 spanned = engine.updates.back() - engine.updates.front();
    const qint64 periods = qint64(engine.updates.size() - 1);
    EXPECT_GE(spanned, 150 * periods);
    EXPECT_LE(spanned, 1000 * periods);

    // Stopped: no further updates.
    const size_t seen = engine.updates.size();
    TestSupport::WaitUntil([] { return false; }, 500);
    EXPECT_EQ(engine.updates.size(), seen);
}

TEST(TControllerEngine, FinaliseBeforeInitialiseIsHarmless)
{
    TCountingEngine engine;
    engine.Finalise();
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(engine.updates.empty());

    // The engine still starts normally afterwards.
    engine.Initialise();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !engine.updates.empty(); }, 2000));
    engine.Finalise();
}
