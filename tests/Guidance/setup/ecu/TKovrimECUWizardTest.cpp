/*
 * Drives the ECU wizard through its pages against a real feature manager and a seeder link whose
 * bus content the tests choose. A detection copies the simulated bus to the link, presses Next and
 * waits for the page that follows; the units found collect in the wizard until OK writes them to
 * the configuration slots. Adding, replacing, full slots and cancelling are each followed down to
 * the single parameters. The wizard and the helpers work through the global ConfigManager, so
 * whichever configuration it points to must outlive its use.
 */
#include "ChosenSeederLink.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TKovrimECUWizard.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QProgressBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using S = TECUDiscoverState;

// A configured Zephon system: the NAME texts of its modules (the master first) and of its
// IO ECUs, as the seeder link reports them.
struct SZephon
{
    // The index is the slot: entry 0 is the master, the entries after it are the slaves.
    QStringList modules;
    QStringList ioECUs;
};

// Builds the text the link reports, such as "2:a01" for a module or "3:b01" for an IO ECU. Master
// and slave share kind 2, so the entry alone does not tell them apart.
QString Entry(int kind, const QString &name)
{
    return QStringLiteral("%1:%2").arg(kind).arg(name);
}

// The wizard as the Add/Replace ECU page holds it, on the console's own feature manager,
// whose mode-3 detection asks the seeder link of the ISO manager.
class TKovrimECUWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because Set() on the next line already writes through the global pointer.
        ConfigManager = &m_Config;
        // Kind 4 is a seeder; with another kind the wizard ignores detections, as the last test
        // shows.
        Set(6564, 4);
        m_Controller.m_featureManager = &m_FeatureManager;
        m_Wizard = std::make_unique<TKovrimECUWizard>(nullptr);
        m_Wizard->Setup();
    }
    void TearDown() override
    {
        // The wizard is destroyed while the configuration and the feature manager can still be
        // reached.
        m_Wizard.reset();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_configurationRefreshPending = false;
        ConfigManager = nullptr;
    }

    // The configuration the console uses now.
    static void Set(int id, const QVariant &value) { ConfigManager->SetParam(EParamID(id), value, false); }
    static QVariant Param(int id) { return ConfigManager->GetParam(EParamID(id)); }

    // The system in the slots, every unit in use, and on the bus.
    void Configure(const SZephon &zephon)
    {
        Set(6569, zephon.modules.size());
        Set(6570, zephon.ioECUs.size());
        // Tests that configure once per case would otherwise keep the units of the previous case
        // on the bus.
        m_Bus.clear();
        // Modules have three runs of four parameters: in use from 6587, NAME from 6591, unit name
        // from 6595. The third module (k = 2) fills 6589, 6593 and 6597. A fifth would spill into
        // the next run, its NAME landing on 6595, the first module's unit name.
        for (int k = 0; k < zephon.modules.size(); ++k) {
            Set(6587 + k, true);
            Set(6591 + k, zephon.modules[k]);
            Set(6595 + k, QStringLiteral("Zephon RK-62 %1").arg(k + 1));
            m_Bus << Entry(2, zephon.modules[k]);
        }
        // IO ECUs have the same three runs with six places each, from 6639, 6645 and 6651. The
        // sixth (j = 5) fills 6644, 6650 and 6656.
        for (int j = 0; j < zephon.ioECUs.size(); ++j) {
            Set(6639 + j, true);
            Set(6645 + j, zephon.ioECUs[j]);
            Set(6651 + j, QStringLiteral("Zephon PX-47 %1").arg(j + 1));
            m_Bus << Entry(3, zephon.ioECUs[j]);
        }
    }
    void Add()
    {
        // The mode is set before the window is shown, so that the first page already has the
        // matching title and instruction.
        m_Wizard->SetReplaceMode(0);
        m_Wizard->ShowWindow(true);
    }
    void ReplaceECU(const QString &name, int row, int ecuClass)
    {
        // Mode 1 also needs the unit to be replaced: its name, its row in the list of all units
        // (modules first, then IO ECUs) and its class, where 1 is the master, 2 a slave and 3 an
        // IO ECU.
        m_Wizard->SetReplaceMode(1);
        m_Wizard->SetReplacedECU(name, row, ecuClass);
        m_Wizard->ShowWindow(true);
    }
    TPushButton *Button(int index) const { return m_Wizard->GetControlButton(index); }
    // The operator connects the units (the bus then holds them beside the ones there)
    // and presses Next on the Connect page; the page the detection leads to.
    int Detect(const QStringList &connected)
    {
        // Units are added to the bus and stay there for later detections, so the wizard has to
        // pick out the new one among those it knows.
        m_Bus << connected;
        // The link must have the entries before Next is pressed, because that press starts the
        // detection.
        Link().entries = m_Bus;
        EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
        Button(TWizardWindow::NextButton)->click();
        EXPECT_EQ(m_Wizard->GetStatePosition(), S::DetectingPosition);
        // The answer arrives later, through the event loop. The result of the wait is not checked
        // here: if no answer comes, the detecting position is returned and the caller's comparison
        // fails.
        TestSupport::WaitUntil([this] { return m_Wizard->GetStatePosition() != S::DetectingPosition; });
        return m_Wizard->GetStatePosition();
    }
    // The unit was disconnected from the bus.
    void Disconnect(const QString &entry) { m_Bus.removeAll(entry); }
    TChosenSeederLink &Link() { return m_ISO.seeder; }

    // The feature manager takes pointers to the configuration, the ISO manager and the features,
    // so these stay declared before it.
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{}};
    TChosenSeederISOManager m_ISO;
    TFeatureManager m_FeatureManager {&m_Config, nullptr, &m_ISO, &m_Features};
    std::unique_ptr<TKovrimECUWizard> m_Wizard;
    QStringList m_Bus;
};

} // namespace

TEST_F(TKovrimECUWizardTest, NewUnitsAreCollectedOneAtATimeAndStoredTogether)
{
    // Two modules and five IO ECUs leave one IO slot free, so a single IO ECU reaches that limit
    // later in the test.
    Configure({{QStringLiteral("a01"), QStringLiteral("a02")},
               {QStringLiteral("b01"), QStringLiteral("b02"), QStringLiteral("b03"), QStringLiteral("b04"),
                QStringLiteral("b05")}});
    QSignalSpy discovered(m_Wizard.get(), &TKovrimECUWizard::NewECUsDiscovered);
    Add();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Add New ECUs"));
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("Ensure that additional Zephon Slave or IO ECU is connected to the CAN bus one at a time, "
                             "and then press \"Next\"."));

    ASSERT_EQ(Detect({Entry(2, QStringLiteral("c0ffee"))}), S::DetectedPosition) << "the configured units are known";
    EXPECT_EQ(Link().started, QList<int>{3});
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Zephon Slave detected. Press \"Next\" to continue."));
    Button(TWizardWindow::NextButton)->click();
    ASSERT_EQ(m_Wizard->GetStatePosition(), S::SummaryPosition);
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("The Zephon ECU configuration summary:"));
    EXPECT_TRUE(m_Wizard->GetProgressBar()->isHidden());
    EXPECT_FALSE(m_Wizard->GetAddECUButton()->isHidden());
    // Adding stays possible while one of the two kinds has room: three modules are reached here,
    // but only five of six IO ECUs.
    EXPECT_TRUE(m_Wizard->GetAddECUButton()->isEnabled()) << "three modules, but room for an IO ECU";

    m_Wizard->GetAddECUButton()->click();
    ASSERT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
    EXPECT_FALSE(m_Wizard->GetProgressBar()->isHidden());
    // Nothing was connected since the last detection, and the link still reports c0ffee. That unit
    // is collected though not yet stored, so it must not count as new again.
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Attempting to detect ECU number 2..."));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Wizard->GetStatePosition() == S::DetectFailedPosition; }))
        << "nothing new on the bus";
    EXPECT_FALSE(m_Wizard->GetSkipButton()->isHidden()) << "one unit is detected already";
    // Retry leads back to the Connect page, where Detect() expects to start.
    m_Wizard->GetRetryButton()->click();
    ASSERT_EQ(Detect({Entry(3, QStringLiteral("d00d"))}), S::DetectedPosition);
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Zephon IO ECU detected. Press \"Next\" to continue."));
    m_Wizard->OnNext();
    EXPECT_FALSE(m_Wizard->GetAddECUButton()->isEnabled()) << "three modules and six IO ECUs";
    TTableWidget *table = m_Wizard->GetECUTable();
    ASSERT_EQ(table->rowCount(), 2);
    // The proposed name continues the configured numbering of its kind: two modules make this one
    // number 3, five IO ECUs make the other number 6.
    EXPECT_EQ(table->GetTableStringValue(0, 0), QStringLiteral("Zephon RK-62 3"));
    EXPECT_EQ(table->GetTableStringValue(0, 1), QStringLiteral("Zephon RK-62"));
    EXPECT_EQ(table->GetTableStringValue(1, 0), QStringLiteral("Zephon PX-47 6"));
    EXPECT_EQ(table->GetTableStringValue(1, 1), QStringLiteral("Zephon PX-47"));
    EXPECT_EQ(discovered.count(), 0) << "nothing before OK";
    // The count still holds the old value, since collecting units does not touch the
    // configuration.
    EXPECT_EQ(Param(6569).toInt(), 2);

    m_Wizard->GetOkButton()->click();
    EXPECT_TRUE(m_Wizard->isHidden());
    EXPECT_EQ(discovered.count(), 1);
    EXPECT_EQ(Param(6569).toInt(), 3);
    EXPECT_EQ(Param(6570).toInt(), 6);
    // The new module takes index 2 (6587 + 2, 6591 + 2, 6595 + 2) and the new IO ECU index 5 (6639
    // + 5, 6645 + 5, 6651 + 5).
    EXPECT_EQ(Param(6589).toBool(), true);
    EXPECT_EQ(Param(6593).toString(), QStringLiteral("c0ffee"));
    EXPECT_EQ(Param(6597).toString(), QStringLiteral("Zephon RK-62 3"));
    EXPECT_EQ(Param(6644).toBool(), true);
    EXPECT_EQ(Param(6650).toString(), QStringLiteral("d00d"));
    EXPECT_EQ(Param(6656).toString(), QStringLiteral("Zephon PX-47 6"));
    EXPECT_FALSE(m_Controller.IsRestartRequired()) << "added units need no restart";
}

// A unit for which no slot is free, or a master, is listed but not stored, and the counts
// name only the filled slots: nothing is written past them.
TEST_F(TKovrimECUWizardTest, OnlyTheFreeSlotsAreFilled)
{
    // In the first case f1 takes the last module place, 6594 and 6598. If f2 were stored as well,
    // its NAME would overwrite 6595 and its unit name would land on 6599, so the first must keep
    // its text and the second must not exist. For the IO ECUs 6651 and 6657 play the same part. In
    // the last case no module is configured, so the unit found is the master and stays unstored.
    const struct
    {
        const char *name;
        SZephon configured;
        QStringList detected; // one at a time
        int modules;
        int ioECUs;
        QStringList stored; // "id=text"
        QList<int> unwritten;
    } cases[] = {
        {"a slave beyond the fourth module",
         {{"a01", "a02", "a03"}, {}},
         {Entry(2, "f1"), Entry(2, "f2")},
         4,
         0,
         {"6594=f1", "6598=Zephon RK-62 4", "6595=Zephon RK-62 1"},
         {6599}},
        {"an IO ECU beyond the sixth",
         {{"a01"}, {"b01", "b02", "b03", "b04", "b05"}},
         {Entry(3, "e1"), Entry(3, "e2"), Entry(2, "f1")},
         2,
         6,
         {"6650=e1", "6592=f1", "6651=Zephon PX-47 1"},
         {6657}},
        {"the master alone on the bus", {{}, {}}, {Entry(2, "f1")}, 0, 0, {}, {6587, 6591, 6595}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh configuration for each case, because the check for unwritten parameters would
        // otherwise find what an earlier case stored.
        TConfigManager config;
        ConfigManager = &config;
        Set(6564, 4);
        Configure(c.configured);
        Add();
        for (const QString &entry : c.detected) {
            ASSERT_EQ(Detect({entry}), S::DetectedPosition);
            m_Wizard->OnNext();
            // The handler is called directly, since click() on a disabled button does nothing and
            // the cases go on past full slots.
            m_Wizard->OnAddECUButtonClicked();
        }
        // After the last unit the wizard waits for yet another one; skipping that detection leads
        // to the table of those collected.
        m_Wizard->OnSkipButtonClicked();
        EXPECT_EQ(m_Wizard->GetECUTable()->rowCount(), c.detected.size()) << "every unit is listed";
        m_Wizard->OnOk();
        EXPECT_EQ(Param(6569).toInt(), c.modules);
        EXPECT_EQ(Param(6570).toInt(), c.ioECUs);
        for (const QString &stored : c.stored) {
            const QStringList pair = stored.split(QLatin1Char('='));
            EXPECT_EQ(Param(pair[0].toInt()).toString(), pair[1]) << pair[0].toStdString();
        }
        for (int id : c.unwritten)
            EXPECT_FALSE(config.HasParam(EParamID(id))) << id;
        // The local configuration ends with this iteration, so the global pointer goes back to the
        // fixture's before that.
        ConfigManager = &m_Config;
    }
}

TEST_F(TKovrimECUWizardTest, TheReplacingUnitTakesTheNameOfTheOneItReplaces)
{
    // Rows count through the modules and then the IO ECUs: 0 is the master, 1 and 2 the slaves, 3
    // and 4 the IO ECUs. Row 4 is therefore IO index 4 - 3 = 1, called "IO ECU 2" and kept in
    // 6640, 6646 and 6652. Row 2 is module index 2, called "Slave ECU 2" because the master is not
    // counted, with its NAME in 6593.
    const SZephon system {{QStringLiteral("a01"), QStringLiteral("a02"), QStringLiteral("a03")},
                          {QStringLiteral("b01"), QStringLiteral("b02")}};
    const struct
    {
        const char *name;
        int row;
        int ecuClass;
        QString removed; // the unit the operator disconnects
        QString connected;
        const char *connectText;
        int page;
        QString pageText;
        QStringList stored; // "id=value"
        // Of these cases, only the replaced master requires a restart.
        bool restart;
    } cases[] = {
        {"the master, with the slaves still connected", 0, 1, Entry(2, "a01"), Entry(2, "abc"),
         "Disconnect the Zephon Master ECU and connect a new Zephon Master ECU to the CAN bus, then press \"Next\".",
         S::DetectedPosition, QStringLiteral("Zephon Master detected. Press \"Next\" to continue."),
         {"6591=abc", "6587=true", "6569=3", "6595=Zephon RK-62 1"}, true},
        {"the second IO ECU", 4, 3, Entry(3, "b02"), Entry(3, "def"),
         "Disconnect the Zephon IO ECU 2 and connect a new Zephon IO ECU to the CAN bus, then press \"Next\".",
         S::DetectedPosition, QStringLiteral("Zephon IO ECU detected. Press \"Next\" to continue."),
         {"6646=def", "6640=true", "6645=b01", "6570=2"}, false},
        {"a slave by an IO ECU", 2, 2, Entry(2, "a03"), Entry(3, "def"),
         "Disconnect the Zephon Slave ECU 2 and connect a new Zephon Slave ECU to the CAN bus, then press \"Next\".",
         S::WrongTypeDetectedPosition,
         QStringLiteral("Wrong ECU type detected! Expected Zephon RK-62 type, Press \"Retry ECU Detection\" to try "
                        "again."),
         {"6593=a03", "6646=b02"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TConfigManager config;
        ConfigManager = &config;
        Set(6564, 4);
        Configure(system);
        // Configure() marked the second IO ECU as in use. Clearing that lets its case prove that
        // replacing a unit switches it on again.
        Set(6640, false);
        QSignalSpy discovered(m_Wizard.get(), &TKovrimECUWizard::NewECUsDiscovered);
        ReplaceECU(QStringLiteral("Unit %1").arg(c.row), c.row, c.ecuClass);
        EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Replace ECU"));
        EXPECT_EQ(m_Wizard->GetInstructionText(), QString::fromLatin1(c.connectText));
        // The old unit has to leave the bus before Detect() hands the bus to the link. The other
        // units stay connected, so in the master's case abc has to be told from a02 and a03.
        Disconnect(c.removed);
        ASSERT_EQ(Detect({c.connected}), c.page);
        EXPECT_EQ(m_Wizard->GetInstructionText(), c.pageText);
        if (c.page == S::DetectedPosition) {
            m_Wizard->OnNext();
            EXPECT_TRUE(m_Wizard->GetAddECUButton()->isHidden()) << "one unit replaces one";
            EXPECT_FALSE(m_Wizard->GetProgressBar()->isHidden());
            ASSERT_EQ(m_Wizard->GetECUTable()->rowCount(), 1);
            // The table shows the name handed over for the replaced unit. The slot keeps its own:
            // 6595 still reads "Zephon RK-62 1" after the master was replaced.
            EXPECT_EQ(m_Wizard->GetECUTable()->GetTableStringValue(0, 0), QStringLiteral("Unit %1").arg(c.row));
            m_Wizard->GetOkButton()->click();
            EXPECT_EQ(discovered.count(), 1);
        } else {
            EXPECT_FALSE(m_Wizard->GetRetryButton()->isHidden());
            // A unit of the wrong type can be retried or cancelled but not stored, so 6593 and
            // 6646 keep their old NAMEs.
            m_Wizard->GetRetryButton()->click();
            EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
            EXPECT_TRUE(m_Wizard->GetDetectedECUs().isEmpty()) << "the wrong unit is dropped";
            m_Wizard->OnCancel();
            EXPECT_EQ(discovered.count(), 0);
        }
        for (const QString &stored : c.stored) {
            const QStringList pair = stored.split(QLatin1Char('='));
            // QVariant turns the flags into "true" and the counts into digits, so one text
            // comparison serves all parameters.
            EXPECT_EQ(Param(pair[0].toInt()).toString(), pair[1]) << pair[0].toStdString();
        }
        EXPECT_EQ(m_Controller.IsRestartRequired(), c.restart);
        // The controller is shared by the cases, so a pending restart would carry over into the
        // next one.
        m_Controller.m_configurationRefreshPending = false;
        ConfigManager = &m_Config;
    }
}

TEST_F(TKovrimECUWizardTest, CancelStoresNothingAndAnImplementThatIsNoSeederIgnoresDetections)
{
    Configure({{QStringLiteral("a01")}, {}});
    QSignalSpy discovered(m_Wizard.get(), &TKovrimECUWizard::NewECUsDiscovered);
    Add();
    ASSERT_EQ(Detect({Entry(2, QStringLiteral("f1"))}), S::DetectedPosition);
    m_Wizard->OnNext();
    m_Wizard->GetCancelButton()->click();
    EXPECT_TRUE(m_Wizard->isHidden());
    EXPECT_EQ(discovered.count(), 0);
    EXPECT_EQ(Param(6569).toInt(), 1);
    // With one module configured, f1 would have gone to index 1, which is 6592.
    EXPECT_FALSE(m_Config.HasParam(EParamID(6592)));

    Add();
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition) << "every showing starts again";
    EXPECT_TRUE(m_Wizard->GetDetectedECUs().isEmpty());
    Set(6564, 0);
    // Since f1 was cancelled it is still unknown to the configuration; taking it off leaves e1 as
    // the one new unit.
    Disconnect(Entry(2, QStringLiteral("f1")));
    int detected = 0;
    // This separate listener proves that the detection did arrive. Without it, a wizard still on
    // the detecting page could just mean that no answer had come yet.
    QObject::connect(&m_FeatureManager, qOverload<TECUPtr>(&TFeatureManager::ECUDetected), m_Wizard.get(),
                     [&detected](TECUPtr) { ++detected; });
    // The stream operator also appends to the simulated bus itself, so the link and the bus stay
    // equal.
    Link().entries = m_Bus << Entry(3, QStringLiteral("e1"));
    m_Wizard->OnNext();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return detected == 1; }));
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::DetectingPosition);
    EXPECT_TRUE(m_Wizard->GetDetectedECUs().isEmpty());
    m_Wizard->OnCancel();

    // The implement is a seeder again, so that being hidden is the one reason left for the wizard
    // to ignore the unit.
    Set(6564, 4);
    auto *late = new TECU;
    late->SetECUClass(3);
    // Emitting the signal directly needs no bus and no wait, as the receivers here run before the
    // next line.
    emit m_FeatureManager.ECUDetected(TECUPtr(late));
    EXPECT_TRUE(m_Wizard->GetDetectedECUs().isEmpty()) << "a hidden wizard hears no detection";
}
