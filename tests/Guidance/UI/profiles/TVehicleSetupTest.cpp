/*
 * Drives the vehicle geometry page through its slots, value buttons and dialogs, and checks what
 * reaches the configuration store, the steering link and the task data. The fixture seeds nine
 * geometry values and a vehicle type, then points the global ConfigManager and the central
 * controller at its own recording objects. Showing the page loads the parameters, the On... calls
 * change its working values, and SafeToCloseWindow checks them and writes them back. The page
 * object survives being hidden, so a test can hide it, change a parameter and open it again for
 * the next case.
 */
#include "TVehicleSetup.h"

#include "SVehicleGeometry.h"
#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TEditButton.h"
#include "TEditWidget.h"
#include "TFixedFeatures.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRunningTaskController.h"
#include "TSharedPixmapManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"
#include "FeatureNumbers.h"

#include <QHash>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace vehicle_setup_test {

namespace {

using V = TVehicleSetup;

// Values for parameter 12917, the vehicle type. One test also stores 7 there, as a type the page
// does not know.
constexpr int Tracked = 0;
constexpr int Articulated = 1;
constexpr int FrontSteer = 2;
constexpr int SPSprayer = 4;
constexpr int Swather = 5;

// The geometry parameters in the order the values are stored on leaving.
const int StoredOrder[] = {12923, 12918, 12919, 12916, 12924, 12925, 12922, 12921, 12920};

// A steering link that records the geometry it is handed.
struct TRecordingSteering : TIdleSteeringLink
{
    void SetVehicleGeometry(const SVehicleGeometry &geometry) override
    {
        ++handovers;
        wheelbase = geometry.Wheelbase;
    }
    // Counted apart from the wheelbase, so that a second handover of the same geometry, or none at
    // all, can be told from the first.
    int handovers = 0;
    double wheelbase = 0.0;
};

// A configuration store that records which geometry parameters are written.
struct TRecordingConfig : TConfigManager
{
    void SetParam(EParamID id, const QVariant &value, bool notify) override
    {
        // The vehicle type, 12917, lies inside this range but not in StoredOrder, so a page that
        // wrote it back with notify would add a tenth entry and fail the order check. Writes
        // without notify are skipped, which keeps the fixture's own seeding off the list.
        if (id >= 12916 && id <= 12925 && notify)
            writes.append(id);
        TConfigManager::SetParam(id, value, notify);
    }
    QVector<int> writes;
};

// A console with its configuration store and a central controller without a system; the
// page is opened on it as the setup manager opens it.
class TVehicleSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Everything the page reads has to be in place before Open() builds it, so no page is
        // created here.
        ConfigManager = &m_Config;
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_features = &m_Features;
        TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor 7"));
        // Paired with StoredOrder by index, not sorted by parameter number: 2.5 goes to 12918
        // (wheelbase), 1.2 to 12919 (articulation point), -1.0 to 12924 (GPS antenna) and 3.0 to
        // 12925 (GPS height).
        const double values[] = {1.0, 2.5, 1.2, 0.3, -1.0, 3.0, 1.1, 0.75, 2.0};
        for (int index = 0; index < 9; ++index)
            SetParam(StoredOrder[index], values[index]);
        SetParam(12917, FrontSteer);
    }
    void TearDown() override
    {
        // The page is destroyed first, while the store and the controller's pointers are still
        // set. The pointers are then cleared because members are destroyed in reverse order of
        // declaration: m_Steering and m_Features go before m_Controller, which would otherwise
        // hold dangling addresses for a moment.
        m_Page.reset();
        m_Controller.m_steeringAPI = nullptr;
        m_Controller.m_features = nullptr;
        m_Controller.m_isoManager = nullptr;
        TSystemSettingsProxy().SetActiveVehicle(QString());
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    double Param(int id) const { return m_Config.GetParam(EParamID(id)).toDouble(); }

    TVehicleSetup &Open()
    {
        // Built at the first call only, so a test can change screen sizes or parameters
        // beforehand, and later calls show the same object again. A test that needs the page
        // earlier may fill m_Page itself.
        if (!m_Page)
            m_Page = std::make_unique<TVehicleSetup>(nullptr, &m_Brand);
        m_Page->ShowWindow(true);
        return *m_Page;
    }
    TEditButton *Button(int value) const { return m_Page->GetValueButton(value); }
    // Uses isHidden() rather than isVisible(), so the answer concerns the button's own state and
    // does not depend on whether its parent window is on screen.
    bool Shown(int value) const { return !Button(value)->isHidden(); }

    TRecordingConfig m_Config;
    TVerdaController m_Controller;
    TRecordingSteering m_Steering;
    TFixedFeatures m_Features {{}};
    TBrandSpecifics m_Brand {0, TBrandSpecifics::BrandGeneric, 0};
    std::unique_ptr<TVehicleSetup> m_Page;
};

} // namespace

TEST_F(TVehicleSetupTest, TheShownPageForbidsEngagingAndShowsTheStoredValues)
{
    Open();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Vehicle Geometry - Tractor 7"));
    EXPECT_DOUBLE_EQ(Button(V::WheelbaseValue)->GetCurrentValue(), 2.5);
    EXPECT_DOUBLE_EQ(Button(V::GPSAntennaValue)->GetCurrentValue(), -1.0);
    EXPECT_EQ(Button(V::WheelbaseValue)->objectName(), QStringLiteral("WheelBase"));
    // The limit is a float widened to double, about 0.1000000015. EXPECT_DOUBLE_EQ allows only
    // four units in the last place, so comparing with a plain 0.1 would fail; -30 is exact in both
    // types.
    EXPECT_DOUBLE_EQ(Button(V::WheelbaseValue)->GetProperties().Minimum, double(0.1f));
    EXPECT_DOUBLE_EQ(Button(V::GPSSteerValue)->GetProperties().Minimum, -30.0);
    EXPECT_TRUE(m_Page->GetControlButton(0)->isHidden()) << "without task data";
    m_Page->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    // The same page is shown again, so this also proves that the feature is looked up at each
    // showing and not just at construction.
    m_Features.SetEnabledSet({TaskDataFeature});
    Open();
    EXPECT_FALSE(m_Page->GetControlButton(0)->isHidden());
}

// Leaving the page checks an articulated vehicle's geometry, then stores every value.
TEST_F(TVehicleSetupTest, LeavingChecksTheArticulationAndStoresAllNineValues)
{
    // The wheelbase must be strictly longer than the articulation distance: 2.0 against 2.0 is
    // refused, 2.01 against 2.0 passes. The front steer case has 2.0 against 3.0 and still passes,
    // because the rule applies to articulated vehicles only.
    const struct
    {
        int type;
        double articulation;
        double wheelbase;
        bool accepted;
    } cases[] = {
        {Articulated, 2.0, 2.0, false},
        {Articulated, 2.0, 2.01, true},
        {FrontSteer, 3.0, 2.0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        SetParam(12917, c.type);
        Open();
        m_Page->OnArticulationPoint(c.articulation);
        m_Page->OnWheelbase(c.wheelbase);
        EXPECT_EQ(m_Page->SafeToCloseWindow(), c.accepted);
        TMessageDialog *refusal = m_Page->GetInvalidGeometryDialog();
        EXPECT_EQ(refusal->isHidden(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(refusal->GetTitle(), QStringLiteral("Invalid Vehicle Geometry"));
            EXPECT_EQ(refusal->GetMessage(), QStringLiteral("The wheelbase must be longer than the distance from the "
                                                            "articulation point to the rear axle."));
            EXPECT_TRUE(m_Page->IsGeometryChanged()) << "nothing stored";
            // Still the value seeded in SetUp: a refused close leaves the store as it was, and the
            // page keeps the edited values as unsaved changes.
            EXPECT_DOUBLE_EQ(Param(12918), 2.5);
            refusal->HideWindow();
        } else {
            EXPECT_DOUBLE_EQ(Param(12918), c.wheelbase);
            EXPECT_DOUBLE_EQ(Param(12919), c.articulation);
        }
        m_Page->hide();
    }
}

TEST_F(TVehicleSetupTest, OneChangedValueWritesAllNineTowPointFirst)
{
    Open();
    // The seeded height is 3.0, so 2.0 is a real change. That single difference is enough to have
    // all nine values written, each once and in StoredOrder, followed by one handover to the
    // steering.
    m_Page->OnGPSHeight(2.0);
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Config.writes, QVector<int>(std::begin(StoredOrder), std::end(StoredOrder)));
    EXPECT_DOUBLE_EQ(Param(12925), 2.0);
    EXPECT_DOUBLE_EQ(Param(12918), 2.5);
    EXPECT_EQ(m_Steering.handovers, 1);
    EXPECT_DOUBLE_EQ(m_Steering.wheelbase, 2.5);

    // Second round on the same page with no edit. Closing is still accepted, but nothing is
    // written and the handover count stays at 1.
    m_Config.writes.clear();
    m_Page->hide();
    Open();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(m_Config.writes.isEmpty()) << "unchanged";
    EXPECT_EQ(m_Steering.handovers, 1);
}

TEST_F(TVehicleSetupTest, TheDefaultVehicleKeepsItsGeometryFromTheSteering)
{
    TSystemSettingsProxy().SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
    Open();
    m_Page->OnWheelbase(4.0);
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    // The store receives the new wheelbase as for any vehicle; only the handover to the steering
    // is left out for the default profile.
    EXPECT_DOUBLE_EQ(Param(12918), 4.0);
    EXPECT_EQ(m_Steering.handovers, 0);
}

TEST_F(TVehicleSetupTest, TheNumberPadNamesTheValueAndGivesTheTitleBack)
{
    // The last two rows open the same value under two names: spacing is called after tracks on a
    // tracked vehicle and after wheels on an articulated one.
    const struct
    {
        int type;
        int value;
        const char *title;
    } cases[] = {
        {FrontSteer, V::WheelbaseValue, "Vehicle Geometry (Wheelbase)"},
        {FrontSteer, V::TowPointValue, "Vehicle Geometry (Implement Tow Point)"},
        {Tracked, V::TrackSpacingValue, "Vehicle Geometry (Track Spacing)"},
        {Articulated, V::TrackSpacingValue, "Vehicle Geometry (Wheel Spacing)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        SetParam(12917, c.type);
        Open();
        Button(c.value)->click();
        TEditWidget *pad = Button(c.value)->GetNumberPad();
        // Fatal on purpose, since the lines below dereference the pad.
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(m_Page->windowTitle(), QLatin1String(c.title));
        // Accepting has to do two things: put 1.5 into the page's working value and bring back the
        // title with the vehicle name.
        pad->Accept(1.5);
        EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Vehicle Geometry - Tractor 7"));
        EXPECT_DOUBLE_EQ(m_Page->GetValue(c.value), 1.5);
        m_Page->hide();
    }
}

TEST_F(TVehicleSetupTest, EngagedSteeringKeepsEveryValueShut)
{
    struct TEngaged : TRecordingSteering
    {
        bool IsEngaged() const override { return true; }
    } engaged;
    Open();
    // Swapped in after the page is open, so the engaged state must be asked for at the click and
    // not remembered from the showing.
    m_Controller.m_steeringAPI = &engaged;
    for (int value = 0; value < V::ValueCount; ++value) {
        Button(value)->click();
        EXPECT_EQ(Button(value)->GetNumberPad(), nullptr) << value;
    }
    // The engaged object lives on this function's stack, while TearDown destroys the page later.
    // The pointer must go back to m_Steering before the object disappears.
    m_Controller.m_steeringAPI = &m_Steering;
}

// Each vehicle type shows its picture and the buttons that apply to it.
TEST_F(TVehicleSetupTest, TheVehicleTypeChoosesThePictureAndTheButtons)
{
    // Globals outlive the test. Only EXPECT checks stand between here and the restoring lines at
    // the end, because a failing ASSERT would return early and leave the narrow screen to later
    // tests.
    const int screenWidth = SCREEN_WIDTH;
    SCREEN_WIDTH = 480;
    for (int id = 123; id <= 128; ++id) {
        QPixmap picture(700, 320);
        // The red channel carries the picture's id, so one pixel of the diagram tells which
        // picture was chosen: 127 for the swather, 128 for the sprayer.
        picture.fill(QColor(id, 0, 0));
        TSharedPixmapManager::SetPixmap(SharedPixmapId(id), picture);
    }
    m_Page = std::make_unique<TVehicleSetup>(nullptr, &m_Brand);
    EXPECT_FLOAT_EQ(m_Page->GetScale(), 0.78f);
    SetParam(12917, Swather);
    Open();
    // 700 x 320 times 0.78 is 546 x 249.6, but the float 0.78f lies slightly below 0.78, so
    // cutting to whole pixels gives 545 x 249.
    EXPECT_EQ(m_Page->GetDiagram().size(), QSize(545, 249));
    EXPECT_EQ(m_Page->GetDiagram().toImage().pixelColor(0, 0).red(), 127);
    for (const int hidden : {V::TowPointValue, V::AxleHeightValue, V::ArticulationPointValue})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown(V::TrackSpacingValue));

    m_Page->hide();
    // Reuses the page that last showed the swather: the unknown type brings back all buttons,
    // including the three hidden before, but leaves picture 127 in place.
    SetParam(12917, 7);
    Open();
    for (int value = 0; value < V::ValueCount; ++value)
        EXPECT_TRUE(Shown(value)) << value;
    EXPECT_EQ(m_Page->GetDiagram().toImage().pixelColor(0, 0).red(), 127) << "an unknown type keeps the picture";

    m_Page->hide();
    SetParam(12917, SPSprayer);
    Open();
    EXPECT_EQ(m_Page->GetDiagram().toImage().pixelColor(0, 0).red(), 128);
    EXPECT_FALSE(Shown(V::TowPointValue));
    EXPECT_FALSE(Shown(V::ArticulationPointValue));
    EXPECT_TRUE(Shown(V::AxleHeightValue));
    const int height = Button(V::GPSHeightValue)->height();
    const double s = 0.78;
    // The point is scaled, then moved by half the space left around the scaled picture and down by
    // the title bar. The button itself shrinks too, hence the further shift by s - 1, which is
    // negative.
    const int top = int(s * 110 + (SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT - 320 * s) / 2 + TITLEBAR_HEIGHT);
    EXPECT_EQ(Button(V::GPSHeightValue)->y(), int(top + (s - 1) * (height / 2))) << "the brand's y";
    const int width = Button(V::GPSHeightValue)->width();
    const int left = int(s * 80 + (SETUP_WINDOW_WIDTH - 700 * s) / 2);
    EXPECT_EQ(Button(V::GPSHeightValue)->x(), int(left + width * (s - 1))) << "-10000 keeps the default x";
    m_Page.reset();
    SCREEN_WIDTH = screenWidth;
    for (int id = 123; id <= 128; ++id)
        TSharedPixmapManager::SetPixmap(SharedPixmapId(id), QPixmap());
}

TEST_F(TVehicleSetupTest, AButtonThatWouldLeaveThePageStandsLeftOfItsPoint)
{
    SetParam(12917, FrontSteer);
    const int saved = SETUP_WINDOW_WIDTH;
    // A page so narrow that the wheelbase button, right of its point, would leave it.
    SETUP_WINDOW_WIDTH = 560;
    Open();
    TEditButton *wheelbase = Button(V::WheelbaseValue);
    // With a width of 560 the 700 wide picture overhangs by 70 on each side, so the point lies at
    // 542 - 70 = 472. Only 88 pixels remain to its right, and the button flips to end 16 pixels
    // left of the point.
    const int point = int(542 + (SETUP_WINDOW_WIDTH - 700) / 2.0);
    EXPECT_EQ(wheelbase->GetButtonStyle(), EditButtonLeftOfPoint);
    EXPECT_EQ(wheelbase->x(), point - 16 - wheelbase->width());
    EXPECT_LE(wheelbase->x() + wheelbase->width(), m_Page->width());
    EXPECT_EQ(Button(V::GPSHeightValue)->GetButtonStyle(), EditButtonLeftOfPoint);
    m_Page.reset();
    SETUP_WINDOW_WIDTH = saved;
}

// The task controller's task data learns the vehicle's connectors and antenna in
// millimetres: added the first time, updated after a warning the next.
TEST_F(TVehicleSetupTest, TheTaskDataTakesTheGeometryInMillimetres)
{
    using namespace TC::Task_data::Elements::Client;
    TRunningTaskController controller;
    ASSERT_TRUE(controller.IsReady());
    TISO_Manager &iso = controller.Manager();
    m_Controller.m_isoManager = &iso;

    const QString close = QStringLiteral("\n\nPress \"Okay\" to continue, or \"Cancel\" to abort.");
    // The order matters: the first pass adds the device, and the second finds it in the same task
    // data and so asks to update.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update);
        Open();
        // 2.0625 and 1.0625 are exact in binary, so the products 2062.5 and 1062.5 are true halves
        // and really test the rounding.
        m_Page->OnImplementTowPoint(2.0625);
        m_Page->OnWheelbase(update ? 3.0 : 2.5);
        m_Page->OnFrontHitch(0.75);
        m_Page->OnGPSAntenna(-1.0625);
        m_Page->OnGPSSteer(0.3);
        m_Page->OnAddVehicleToTaskData();
        TMessageDialog *question = m_Page->GetTaskDataDialog();
        ASSERT_FALSE(question->isHidden());
        EXPECT_EQ(question->GetTitle(), update ? QStringLiteral("Update Vehicle Geometry")
                                               : QStringLiteral("Add Vehicle Geometry"));
        EXPECT_EQ(question->GetMessage(),
                  update ? "This operation will update the vehicle geometry for Tractor 7 in the task data.\n"
                           "WARNING: This may affect any tasks that have already used the existing vehicle geometry."
                               + close
                         : "This operation will add vehicle geometry for Tractor 7 to the task data." + close);
        question->OnOk();
        Task_data root;
        ASSERT_TRUE(iso.GetTaskData(root));
        const Device device = TTaskDataHelper::GetActiveVehicleDevice(root);
        ASSERT_TRUE(device.valid());
        QHash<quint16, qint32> values;
        for (const Device_property &property : device.properties())
            values.insert(property.object_id().get(), property.value().get());
        EXPECT_EQ(values.value(100), -2063) << "the half rounds away from the axle behind it too";
        // The front hitch is measured from the rear axle, so the wheelbase is added: 2.5 + 0.75
        // gives 3250, and 3.0 + 0.75 gives 3750 after the update.
        EXPECT_EQ(values.value(200), update ? 3750 : 3250);
        // Here -1062.5 goes up to -1062, while the tow point's 2062.5 became -2063: its half is
        // rounded as a positive length before the sign is applied.
        EXPECT_EQ(values.value(300), -1062);
        EXPECT_EQ(values.value(301), 300);
        m_Page->hide();
    }
    m_Controller.m_isoManager = nullptr;
}

} // namespace vehicle_setup_test
