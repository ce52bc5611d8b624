#include "FeatureQueries.h"
#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TEditWidget.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TMapViewSettings.h"
#include "TMapWidget.h"
#include "TMessageDialog.h"
#include "TMultiListControl.h"
#include "TPushButton.h"
#include "Task.h"
#include "Treatment_helper.h"

#include <QWriteLocker>

#include <gtest/gtest.h>

#include <memory>

namespace map_layer_menu_test {

namespace {

constexpr int GPSQualityBit = 0x20;
constexpr int CoverageBit = 0x10;
constexpr int AppliedRateBit = 0x40;
constexpr int NRateBit = 0x200;

// An implement with rate channels 0 to 2 on boom 0, or none, that allows
// prescriptions.
class TLayerImplement : public TFeatureManager
{
public:
    explicit TLayerImplement(bool rates)
        : TFeatureManager(nullptr, nullptr, nullptr, nullptr)
        , m_Rates(rates)
    {
    }
    int GetRateChannelCount() override { return m_Rates ? 3 : 0; }
    QList<int> GetRateChannels(bool) override { return m_Rates ? QList<int> {0, 1, 2} : QList<int>(); }
    QList<int> GetBoomChannels(int boom, bool) override
    {
        return m_Rates && boom == 0 ? QList<int> {0, 1, 2} : QList<int>();
    }
    QList<int> GetAuxiliaryChannels(bool) override { return {}; }
    bool IsVRCAvailable(QString *) override { return true; }
    QString GetChannelName(int channel, bool, const QString &) override { return QStringLiteral("Ch%1").arg(channel); }

private:
    bool m_Rates;
};

// The task controller's selected task, as the test chooses it.
class TSelectedTaskController : public TISO_Manager
{
public:
    TC::Task_data::Elements::Client::Task GetSelectedTask() const override { return selected; }
    TC::Task_data::Elements::Client::Task selected;
};

class MapLayerMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.SetParam(6572, 1); // one boom
        m_Sensor.SetEnabled(EFeature(96), true);
        SetAppFeatures(&m_Sensor);
    }

    void TearDown() override
    {
        m_Map.reset();
        m_Env.m_Controller.m_featureManager = nullptr;
        m_Env.m_Controller.m_features = nullptr;
        m_Env.m_Controller.m_isoManager = nullptr;
        SetAppFeatures(nullptr);
    }

    TMapWidget &Map(bool rates = true, bool job = true)
    {
        m_Implement = std::make_unique<TLayerImplement>(rates);
        m_Env.m_Controller.m_featureManager = m_Implement.get();
        if (job)
            m_Env.LoadJob();
        m_Map = std::make_unique<TMapWidget>(MainScreen, 0, false, nullptr, nullptr);
        m_Map->resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Map->show();
        return *m_Map;
    }

    TMapViewSettings Settings() { return m_Env.m_Views.GetViewSettings(0); }

    void SetJobData(int version, int receiverType)
    {
        QWriteLocker locker(&m_Env.m_JobInfo.GetLock());
        m_Env.m_JobInfo.SetJobLogNumber(version);
        m_Env.SetParam(12570, receiverType);
    }

    // The position in row 0 of a (kind, id) source.
    int SourcePosition(const TMapWidget &map, int kind, int id) const
    {
        return map.GetLayerSources().indexOf(qMakePair(kind, id));
    }

    TMapScreenEnvironment m_Env;
    TAppFeatures m_Sensor;
    std::unique_ptr<TLayerImplement> m_Implement;
    std::unique_ptr<TMapWidget> m_Map;
};

} // namespace

// Opening the menu shows the view's options checked and row 0 on the shown data
// layer, whichever it is.
TEST_F(MapLayerMenuTest, OpeningShowsTheViewsChoice)
{
    struct SCase
    {
        const char *name;
        int flags;
        int kind;
        int id;
        QVector<int> checked;
    };
    const SCase cases[] = {
        {"GPS quality, grid lines and flag points", GPSQualityBit | 0x4 | 0x1, 1, 0, {0, 2}},
        {"crop-sensor N-rate", NRateBit, 4, 0, {}},
        {"applied rate of channel 2 with line numbers", AppliedRateBit | 0x8, 2, 2, {3}},
        {"coverage of boom 0", CoverageBit, 0, 0, {}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMapViewSettings settings = Settings();
        settings.SetLayerFlags(c.flags);
        settings.SetLayerIndex(c.id);
        settings.SetLayerSelection(c.kind == 0 ? c.id : 0);
        TMapWidget &map = Map();
        map.OnLayer();
        TMultiListControl *list = map.GetLayerList();
        ASSERT_TRUE(list->isVisible());
        for (int option = 0; option < 9; ++option)
            EXPECT_EQ(list->IsOptionChecked(option), c.checked.contains(option)) << option;
        EXPECT_EQ(list->getSelectedChannel(0), SourcePosition(map, c.kind, c.id));
        EXPECT_TRUE(list->AreButtonControlsShown(0));
        // Confirming without a change keeps the layer.
        SetJobData(5, 2);
        list->Confirm();
        EXPECT_EQ(Settings().GetLayerFlags(), c.flags);
        m_Map.reset();
    }
}

// Confirming checks the job's data: a layer the job cannot show is refused with its
// dialog, the choice returns to what it was and the map shows the coverage layer with
// the same options.
TEST_F(MapLayerMenuTest, ConfirmingChecksTheJobsData)
{
    struct SCase
    {
        const char *name;
        int kind; // the source chosen in row 0
        int version;
        int receiverType;
        bool appliedRateRefused;
        bool gpsRefused;
    };
    const SCase cases[] = {
        {"GPS quality, data version 2", 1, 2, 2, false, true},
        {"GPS quality, receiver type 4", 1, 5, 4, false, true},
        {"GPS quality, receiver type 5", 1, 3, 5, false, false},
        {"applied rate, data version 0", 2, 0, 2, true, false},
        {"applied rate, data version 1", 2, 1, 2, false, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMapViewSettings settings = Settings();
        settings.SetLayerFlags(CoverageBit | 0x4);
        settings.SetLayerSelection(0);
        TMapWidget &map = Map();
        SetJobData(c.version, c.receiverType);
        map.OnLayer();
        const int chosen = SourcePosition(map, c.kind, c.kind == 2 ? 1 : 0);
        map.GetLayerList()->StepChannel(0, chosen);
        map.GetLayerList()->Confirm();
        EXPECT_EQ(map.GetAppliedRateDialog()->isVisible(), c.appliedRateRefused);
        EXPECT_EQ(map.GetGPSQualityDialog()->isVisible(), c.gpsRefused);
        for (TMessageDialog *dialog : {map.GetAppliedRateDialog(), map.GetGPSQualityDialog()}) {
            if (dialog->isVisible()) {
                EXPECT_EQ(dialog->geometry().center(), MainScreen->rect().center()) << "the refusal is not centred";
            }
        }
        const bool refused = c.appliedRateRefused || c.gpsRefused;
        const int shown = c.kind == 1 ? GPSQualityBit : AppliedRateBit;
        EXPECT_EQ(Settings().GetLayerFlags(), (refused ? CoverageBit : shown) | 0x4);
        // A refusal puts the saved selection back; a rate source leaves its channel in
        // both the selection and the index.
        EXPECT_EQ(Settings().GetLayerSelection(), c.kind == 2 && !refused ? 1 : 0);
        if (c.kind == 2 && !refused) {
            EXPECT_EQ(Settings().GetLayerIndex(), 1);
        }
        map.GetAppliedRateDialog()->hide();
        map.GetGPSQualityDialog()->hide();
        m_Map.reset();
    }
}

// Unchecking an option takes its bit away at once and keeps the data layer.
TEST_F(MapLayerMenuTest, UncheckingAnOptionKeepsTheDataLayer)
{
    TMapViewSettings settings = Settings();
    settings.SetLayerFlags(GPSQualityBit | 0x1 | 0x4);
    TMapWidget &map = Map();
    map.OnLayer();
    map.GetLayerList()->ToggleOption(0);
    EXPECT_EQ(Settings().GetLayerFlags(), GPSQualityBit | 0x4);
}

// Without a job the rows offer no buttons and confirming changes nothing; without rate
// channels there is no applied-rate source, no prescription row, and the overlay goes
// off when the menu opens.
TEST_F(MapLayerMenuTest, NoJobAndNoRateChannels)
{
    TMapViewSettings settings = Settings();
    settings.SetLayerFlags(CoverageBit);
    settings.SetOverlayEnabled(true);
    settings.SetOverlay(1);
    {
        TMapWidget &map = Map(true, false);
        map.OnLayer();
        EXPECT_FALSE(map.GetLayerList()->AreButtonControlsShown(0));
        map.GetLayerList()->StepChannel(0, 0);
        map.GetLayerList()->Confirm();
        EXPECT_EQ(Settings().GetLayerFlags(), CoverageBit);
        m_Map.reset();
    }
    TMapWidget &map = Map(false, true);
    map.OnLayer();
    for (const auto &source : map.GetLayerSources())
        EXPECT_NE(source.first, 2);
    EXPECT_FALSE(map.GetLayerList()->AreButtonControlsShown(1));
    EXPECT_FALSE(Settings().HasOverlay());
}

// The prescription row and its picker list the same channels, so a picked place names
// its own channel even where a channel type carries no prescription; "None" switches
// the overlay off.
TEST_F(MapLayerMenuTest, PrescriptionChannelsAreRelatedById)
{
    m_Env.SetParam(6816 + 1, 2); // channel 1 carries no prescription
    for (int channel = 0; channel < 3; ++channel)
        m_Env.SetParam(6825 + channel, QStringLiteral("Ch%1").arg(channel));
    TMapWidget &map = Map();
    map.OnLayer();
    EXPECT_EQ(map.GetVRCChannelIDs(), (QVector<int> {0, 2, -1}));
    EXPECT_EQ(map.GetLayerList()->GetChannelIDs(1), map.GetVRCChannelIDs());
    EXPECT_EQ(map.GetLayerList()->GetChannelNames(1),
              (QVector<QString> {QStringLiteral("1: Ch0"), QStringLiteral("3: Ch2"), QStringLiteral("None")}));
    const bool hadOverlay = Settings().HasOverlay();
    const int overlay = Settings().GetOverlay();
    map.GetLayerList()->PressEditButton(1);
    ASSERT_TRUE(map.GetVRCPicker()->isVisible());
    EXPECT_EQ(map.GetVRCPicker()->GetOptionText(1), QStringLiteral("Ch2"));
    map.GetVRCPicker()->Select(1);
    EXPECT_TRUE(Settings().HasOverlay());
    EXPECT_EQ(Settings().GetOverlay(), 2);
    EXPECT_EQ(map.GetLayerList()->getSelectedChannel(1), 2);
    map.GetVRCPicker()->Select(2);
    EXPECT_FALSE(Settings().HasOverlay());
    // Cancelling the picker returns to the channel it opened with.
    map.GetVRCPicker()->Cancel();
    EXPECT_EQ(Settings().HasOverlay(), hadOverlay);
    if (hadOverlay) {
        EXPECT_EQ(Settings().GetOverlay(), overlay);
    }
}

// With task data the third row offers the selected task's prescription products by
// device, element and process data number, and the prescription row gives way to it.
TEST_F(MapLayerMenuTest, TaskDataOffersTheTasksPrescriptionProducts)
{
    using namespace TC::Task_data::Elements::Client;
    using namespace TC::Task_data::Elements::Enhanced;
    Device sprayer(QStringLiteral("Sprayer"), 0xA00086000D200001ULL);
    Device_element boom = sprayer.create_elements(true);
    boom.id().set(1, true);
    boom.designator().set(QStringLiteral("Boom"), true);
    Device_element tank(2, Device_element::Bin, QStringLiteral("Tank"), 2, 0);
    tank.id().set(2, true);
    TSelectedTaskController iso;
    iso.selected = Task(QStringLiteral("Spraying"));
    auto zone = iso.selected.create_treatment_zones(true);
    Geo_prescription prescription;
    for (const auto &[ddi, element] : {qMakePair(6, Element(boom)), qMakePair(0x1234, Element(tank)),
                                       qMakePair(1, Element())}) {
        Geo_product product;
        product.ddi = ddi;
        product.variable = zone.create_process_data_variable(true);
        if (element.valid())
            product.variable.device_element_id().set_target(element);
        prescription.products.append(product);
    }
    Treatment_helper::set_prescription(iso.selected, prescription);
    m_Env.m_Controller.m_isoManager = &iso;
    m_Sensor.SetEnabled(EFeature(61), true);
    m_Env.m_Controller.m_features = &m_Sensor;

    TMapWidget &map = Map();
    map.OnLayer();
    TMultiListControl *list = map.GetLayerList();
    EXPECT_EQ(list->GetChannelIDs(2), (QVector<int> {0, 1, 2, -1}));
    EXPECT_EQ(list->GetChannelNames(2), (QVector<QString> {QStringLiteral("Sprayer -> Boom -> 6"),
                                                           QStringLiteral("Tank -> 4660"), QString(),
                                                           QStringLiteral("None")}));
    EXPECT_TRUE(list->AreButtonControlsShown(2));
    EXPECT_FALSE(list->AreButtonControlsShown(1));
    list->PressEditButton(2);
    ASSERT_TRUE(map.GetTaskPrescriptionPicker()->isVisible());
    EXPECT_EQ(map.GetTaskPrescriptionPicker()->GetOptionText(3), QStringLiteral("None"));
    map.GetTaskPrescriptionPicker()->Select(1);
    EXPECT_EQ(Settings().GetLayerOption(), 1);
    EXPECT_EQ(list->getSelectedChannel(2), 1);
    map.GetTaskPrescriptionPicker()->Select(3);
    EXPECT_EQ(Settings().GetLayerOption(), -1);

    // Without task data the row stays hidden and the prescription row is back.
    m_Map.reset();
    m_Sensor.SetEnabled(EFeature(61), false);
    TMapWidget &plain = Map();
    plain.OnLayer();
    EXPECT_FALSE(plain.GetLayerList()->AreButtonControlsShown(2));
    EXPECT_TRUE(plain.GetLayerList()->AreButtonControlsShown(1));
}

// The list opens at the same place on the main map whatever the screen width.
TEST(MapLayerMenuPlacementTest, TheListOpensBesideTheLayersButton)
{
    for (int width : {480, 800, 1024}) {
        SCOPED_TRACE(width);
        TMapScreenEnvironment env(width, 480);
        TMapWidget map(MainScreen, 0, false, nullptr, nullptr);
        map.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        map.show();
        map.OnLayer();
        const QPoint expected = map.mapToGlobal(QPoint(250, map.GetLayersButton()->y() + 30));
        EXPECT_EQ(map.GetLayerList()->mapToGlobal(QPoint(0, 0)), expected);
    }
}

} // namespace map_layer_menu_test
