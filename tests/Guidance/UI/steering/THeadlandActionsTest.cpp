/*
 * Tests the two headland actions by the parameters they read and write: a zoom that is applied and
 * taken back, and an alarm with a message and a sound. The zoom of the current view mode moves on
 * a QTimeLine, so tests wait with Settled before reading it, while the zooms of the other two
 * modes can be read at once. Do applies an action, Undo takes it back, and Store and Restore carry
 * its settings to and from the configuration.
 */
#include "TAlarm.h"
#include "TAlarmAction.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TPropertySliderWidget.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TZoomAction.h"
#include "TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Map view 0 in top view (mode 0) with zooms 5, 6 and 7 for its three view modes.
class THeadlandActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Config.SetParam(EParamID(12850), 0, false);
        SetZooms(5.0f, 6.0f, 7.0f);
        m_Config.SetParam(EParamID(14323), 3.0, false);
    }
    void TearDown() override
    {
        // The globals point at members of the fixture, so they are cleared before those members
        // are destroyed.
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void SetZooms(float mode0, float mode1, float mode2)
    {
        m_Config.SetParam(EParamID(12844), mode0, false);
        m_Config.SetParam(EParamID(12846), mode1, false);
        m_Config.SetParam(EParamID(12848), mode2, false);
    }
    // The zoom parameters lie two apart: mode 2 is 12844 + 2 * 2 = 12848, the id SetZooms writes
    // for it.
    float Zoom(int mode) const { return m_Config.GetParam(EParamID(12844 + 2 * mode)).toFloat(); }
    static bool Settled(const TZoomAction &action)
    {
        // False means that the animation was still running when the wait gave up.
        return TestSupport::WaitUntil([&] { return action.GetTimeLine().state() == QTimeLine::NotRunning; });
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
};

} // namespace

TEST_F(THeadlandActionsTest, TheZoomTableGrowsByLevel)
{
    TZoomAction zoom;
    EXPECT_FLOAT_EQ(zoom.TableZoom(0, 1), 0.22f);
    EXPECT_FLOAT_EQ(zoom.TableZoom(2, 1), 1.4f);
    EXPECT_NEAR(zoom.TableZoom(1, 10), 32.16f, 0.01f);
    EXPECT_NEAR(zoom.TableZoom(2, 10), 32.86f, 0.01f);
    // The table ends at level 10; a level beyond it reads as 0.
    EXPECT_FLOAT_EQ(zoom.TableZoom(0, 11), 0.0f);
}

TEST_F(THeadlandActionsTest, EnteringZoomsInAnimatedAndLeavingZoomsBack)
{
    TZoomAction zoom;
    zoom.Do();
    // The other modes jump at once; the current one animates.
    EXPECT_FLOAT_EQ(Zoom(1), zoom.TableZoom(1, 3));
    EXPECT_FLOAT_EQ(Zoom(2), zoom.TableZoom(2, 3));
    ASSERT_TRUE(Settled(zoom));
    EXPECT_NEAR(Zoom(0), zoom.TableZoom(0, 3), 1e-4f);

    // Undo returns to the zooms found by Do, here 5, 6 and 7, and again only mode 0 takes time.
    zoom.Undo();
    EXPECT_FLOAT_EQ(Zoom(1), 6.0f);
    EXPECT_FLOAT_EQ(Zoom(2), 7.0f);
    ASSERT_TRUE(Settled(zoom));
    EXPECT_NEAR(Zoom(0), 5.0f, 1e-4f);
    EXPECT_FALSE(zoom.IsApplied());
}

TEST_F(THeadlandActionsTest, LeavingDuringTheAnimationTurnsItBack)
{
    TZoomAction zoom;
    zoom.Do();
    // The condition is never true, which makes this a plain wait of 200 ms: long enough to be
    // under way, too short to finish. The check after it makes sure of that.
    TestSupport::WaitUntil([] { return false; }, 200);
    ASSERT_EQ(zoom.GetTimeLine().state(), QTimeLine::Running);
    zoom.Undo();
    EXPECT_EQ(zoom.GetTimeLine().direction(), QTimeLine::Backward);
    ASSERT_TRUE(Settled(zoom));
    EXPECT_NEAR(Zoom(0), 5.0f, 1e-4f);
}

TEST_F(THeadlandActionsTest, OnTheRoadTheZoomGoesBackAndReturnsAfterwards)
{
    TZoomAction zoom;
    zoom.OnRoad(true);
    EXPECT_FLOAT_EQ(Zoom(1), 6.0f) << "nothing applied, nothing to do";

    zoom.Do();
    ASSERT_TRUE(Settled(zoom));
    // The road gives the old zoom back but leaves the action applied, which is how OnRoad(false)
    // knows to zoom in again.
    zoom.OnRoad(true);
    ASSERT_TRUE(Settled(zoom));
    EXPECT_NEAR(Zoom(0), 5.0f, 1e-4f);
    EXPECT_TRUE(zoom.IsApplied());
    zoom.OnRoad(false);
    ASSERT_TRUE(Settled(zoom));
    EXPECT_NEAR(Zoom(0), zoom.TableZoom(0, 3), 1e-4f);
}

TEST_F(THeadlandActionsTest, AStoredLevelOutsideTheTableIsHeldToIt)
{
    // Level 0 is held to 1 and 25 to 10. Mode 2 is read because it jumps without animation.
    m_Config.SetParam(EParamID(14323), 0.0, false);
    TZoomAction zoom;
    zoom.Do();
    EXPECT_FLOAT_EQ(Zoom(2), zoom.TableZoom(2, 1));
    m_Config.SetParam(EParamID(14323), 25.0, false);
    // Takes the newly stored level over before the second Do.
    zoom.Restore();
    zoom.Do();
    EXPECT_FLOAT_EQ(Zoom(2), zoom.TableZoom(2, 10));
}

TEST_F(THeadlandActionsTest, ASliderPreviewEndsWithTheZoomsFromBeforeIt)
{
    const struct
    {
        const char *end;
    } ends[] = {{"store"}, {"widget destroyed"}, {"action destroyed"}};
    for (const auto &e : ends) {
        SetZooms(5.0f, 6.0f, 7.0f);
        // Held by pointer, so that one case can destroy the action before its editor.
        auto zoom = std::make_unique<TZoomAction>();
        QWidget *editor = zoom->CreateEditor(nullptr);
        auto *slider = qobject_cast<TPropertySliderWidget *>(editor);
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->GetCurrentValue(), 3.0f);
        zoom->SetZoomLevel(7.0f);
        // A second preview must not take the first one's zooms for the originals: the end is still
        // 6 and 7, not the values of level 7.
        zoom->SetZoomLevel(9.0f);
        EXPECT_FLOAT_EQ(Zoom(2), zoom->TableZoom(2, 9)) << e.end;

        // As a std::string, the comparison is by text and not by pointer.
        const std::string end = e.end;
        if (end == "store") {
            zoom->Store();
            EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14323)).toDouble(), 9.0);
            delete editor;
        } else if (end == "widget destroyed") {
            delete editor;
        } else {
            // The editor outlives its action here, and deleting it afterwards must not reach into
            // the action.
            zoom.reset();
            delete editor;
        }
        EXPECT_FLOAT_EQ(Zoom(1), 6.0f) << e.end;
        EXPECT_FLOAT_EQ(Zoom(2), 7.0f) << e.end;
        if (zoom) {
            ASSERT_TRUE(Settled(*zoom));
        }
        EXPECT_FLOAT_EQ(Zoom(0), 5.0f) << e.end;
        // The store case left level 9 behind; the next round expects 3 on its slider.
        m_Config.SetParam(EParamID(14323), 3.0, false);
    }
}

TEST_F(THeadlandActionsTest, TheAlarmIsRaisedWithItsTextAndSoundAndCleared)
{
    m_Config.SetParam(EParamID(14324), true, false);
    m_Config.SetParam(EParamID(14325), 1, false);
    m_Config.SetParam(EParamID(14327), QStringLiteral("Turn now"), false);
    TAlarmAction action;
    TAlarm *alarm = action.GetAlarm();
    EXPECT_EQ(alarm->parent(), m_Controller.m_alarmManager);
    EXPECT_EQ(alarm->GetTaskWindowScreenId(), 33);
    EXPECT_FALSE(alarm->HasSetupButton());
    EXPECT_EQ(alarm->m_TroubleCodeNumber, 20008);

    action.Undo();
    EXPECT_FALSE(alarm->IsAlarmTriggered()) << "undo before do is harmless";
    action.Do();
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetAlarmDisplayString(), QStringLiteral("Turn now"));
    EXPECT_EQ(alarm->GetAudioType(), 1);
    action.Undo();
    EXPECT_FALSE(alarm->IsAlarmTriggered());
}

TEST_F(THeadlandActionsTest, TheDefaultMessageIsStoredAsNone)
{
    TAlarmAction action;
    EXPECT_EQ(action.GetMessage(), QStringLiteral("Approaching headland"));
    // The default text is kept out of the configuration: Store writes a null string for it, and
    // Restore further down turns that into the default again.
    action.Store();
    EXPECT_EQ(m_Config.GetParam(EParamID(14327)).toString(), QString());

    TEditProperty *message = action.PropertyForName(QStringLiteral("Message"));
    ASSERT_NE(message, nullptr);
    // Changes the property in place, as an editor would; the parameter follows with Store.
    message->Texts.replace(0, QStringLiteral("Mind the ditch"));
    action.SetEnabled(false);
    action.Store();
    EXPECT_EQ(m_Config.GetParam(EParamID(14327)).toString(), QStringLiteral("Mind the ditch"));
    EXPECT_FALSE(m_Config.GetParam(EParamID(14324)).toBool());

    m_Config.SetParam(EParamID(14327), QString(), false);
    m_Config.SetParam(EParamID(14324), true, false);
    action.Restore();
    EXPECT_EQ(message->Texts.value(0), QStringLiteral("Approaching headland"));
    EXPECT_TRUE(action.IsEnabled());
}
