/*
 * Checks the steering link in its second role, as a GPS receiver. A call on the link either
 * changes the configuration, is answered from it, or is passed to the fake link, which records it
 * as text in its call list and replies from a table of prepared answers. Comparing the whole call
 * list proves the order and also that nothing else was sent. Some tests go through a TGPSAPI
 * reference, to show that callers who know just the base interface arrive at the same place. The
 * last test repeats the calls with no link loaded.
 */
#include "SteeringLinkFixture.h"

#include "SRTKLinkStatus.h"
#include "TReceiverCorrectionInfo.h"

// The receiver inside the steering controller, as the console's receiver interface:
// the configuration it answers from, the texts and the simulation it drives.
namespace {

class TStevraAPIReceiverTest : public LinkedSteeringLinkFixture
{
protected:
    // Parameters are written as plain numbers here, so that neighbouring ones can be run through
    // in a loop.
    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    double Param(int id) const { return m_Config.GetParam(EParamID(id)).toDouble(); }
};

TEST_F(TStevraAPIReceiverTest, CorrectionTypesShareTheirFallbackSwitchesAsTheSetupShowsThem)
{
    const struct
    {
        // Several types share one switch: 4 and 5 use 12582, 9 and 17 use 12586, and 18 and 19 use
        // 12593. A change to one of these switches therefore changes both types.
        int type;
        int parameter;
    } types[] = {{0, 12578}, {3, 12581}, {4, 12582}, {5, 12582}, {9, 12586}, {10, 12587}, {12, 12588},
                 {16, 12592}, {17, 12586}, {18, 12593}, {19, 12593}, {22, 12596}};
    for (const auto &c : types) {
        // Exactly one switch is on in each round. For type 9 that is 12586, so a lookup that lands
        // one entry off reads false and fails.
        for (int parameter = 12578; parameter <= 12596; ++parameter)
            SetParam(parameter, parameter == c.parameter);
        EXPECT_TRUE(m_Link->IsCorrectionFallbackEnabled(c.type)) << c.type;
        SetParam(c.parameter, false);
        EXPECT_FALSE(m_Link->IsCorrectionFallbackEnabled(c.type)) << c.type;
    }
    // Nothing lies beyond the table, on either side.
    for (int parameter = 12570; parameter <= 12600; ++parameter)
        SetParam(parameter, true);
    // With the parameters on both sides of the table switched on, an index that ran past either
    // end would read true. False therefore proves that the range is checked.
    EXPECT_FALSE(m_Link->IsCorrectionFallbackEnabled(23));
    EXPECT_FALSE(m_Link->IsCorrectionFallbackEnabled(-1));
    EXPECT_TRUE(m_Link->GetSourceSettingFlag(22));
}

TEST_F(TStevraAPIReceiverTest, CorrectionOptionsGoByTheActiveSource)
{
    const struct
    {
        int source;
        // A 0 means that the source lacks this option. Source 1 has no option A, which must stay
        // false although its option B, 12552, is on.
        int optionA;
        int optionB;
    } sources[] = {{0, 12544, 12551}, {1, 0, 12552}, {4, 12545, 0}, {7, 12548, 0}, {9, 0, 12558}, {21, 12550, 12566}};
    for (const auto &c : sources) {
        for (int parameter = 12544; parameter <= 12567; ++parameter)
            SetParam(parameter, parameter == c.optionA || parameter == c.optionB);
        // Parameter 12571 holds the active correction source. The option calls take no argument
        // and look the source up here.
        SetParam(12571, c.source);
        EXPECT_EQ(m_Link->IsCorrectionOptionA(), c.optionA != 0) << c.source;
        EXPECT_EQ(m_Link->IsCorrectionOptionB(), c.optionB != 0) << c.source;
        EXPECT_EQ(m_Link->GetSettingFlagA(), c.optionA != 0) << c.source;
    }
}

TEST_F(TStevraAPIReceiverTest, FixNamesAreTheBaseNamesExceptTerraStarD)
{
    // The name depends on three inputs: the fix quality passed in, the link's own code and the
    // active source. Code 1001 with quality 2 is TerraSTAR D for source 22 but OmniSTAR XP for
    // source 21.
    m_Fake->answers["GetFixCode"] = 1001;
    SetParam(12571, 22);
    EXPECT_EQ(m_Link->GetFixTypeName(2), "TerraSTAR D");
    // No fix: the link's code does not count.
    EXPECT_EQ(m_Link->GetFixTypeName(0), "No GPS");
    SetParam(12571, 21);
    EXPECT_EQ(m_Link->GetFixTypeName(2), "OmniSTAR XP");
    // The link's code outranks the quality passed in: quality 1 alone would not say RTK, code 4
    // does.
    m_Fake->answers["GetFixCode"] = 4;
    EXPECT_EQ(m_Link->GetFixTypeName(1), "RTK");
}

TEST_F(TStevraAPIReceiverTest, TheModemStateIsTheLinksOwnEndsAtTheFirstNulAndMayBeEmpty)
{
    // The set-up wizard waits for the state while it knows the modem by its type: the two
    // must not be one text.
    m_Fake->modemType = "satel";
    // The length is given because the bytes hold NULs, at which a plain C string would end. For
    // the seven bytes of the second text, the state must stop after the first four.
    m_Fake->modemState = QByteArray("\0\0\0", 3);
    EXPECT_EQ(m_Link->GetModemState(), "");
    m_Fake->modemState = QByteArray("idle\0up", 7);
    EXPECT_EQ(m_Link->GetModemState(), "idle");
    EXPECT_EQ(m_Link->GetModemModel(), "satel");
}

TEST_F(TStevraAPIReceiverTest, CommandsAndSatelliteDataGoToTheLink)
{
    // Both ways of sending end in the same link call with the same three trailing values 1, 0, 0.
    // In the first recorded text they follow the command's own commas, so its first 1 still
    // belongs to the command.
    m_Link->SendCommand(QStringLiteral("$JASC,GPGGA,1"));
    m_Link->SendRawCommand(QStringLiteral("$JI"));
    m_Link->EnableSatelliteData();
    // Without the GPS output options nothing needs the satellite data kept on.
    SetParam(12612, true);
    m_Link->DisableSatelliteData();
    // The negative time must arrive as it is, not clamped or dropped.
    m_Link->SetKeepAliveTime(-1);
    EXPECT_EQ(m_Fake->calls, QStringList({"SendCommand($JASC,GPGGA,1,1,0,0)", "SendCommand($JI,1,0,0)",
                                          "EnableSatelliteData()", "DisableSatelliteData()",
                                          "SetKeepAliveTime(-1)"}));
}

TEST_F(TStevraAPIReceiverTest, OnlyAFullReceiverRestartReachesTheLink)
{
    // Kinds 0, 4 and 5 are dropped without a call, and kind 3 goes through with its number.
    for (int kind : {0, 3, 4, 5})
        m_Link->ResetReceiver(kind, -1.0, -1.0);
    EXPECT_EQ(m_Fake->calls, QStringList({"ResetReceiver(3)"}));
}

TEST_F(TStevraAPIReceiverTest, TheSimulationIsStartedSpedUpMovedAndToggled)
{
    // Starting takes latitude, longitude and height from these three parameters and ignores the
    // zeros passed with command 0. They must be set before the start.
    SetParam(12604, 52.5);
    SetParam(12605, 13.25);
    SetParam(12606, 40.0);
    m_Link->ControlSimulation(0, 0.0, 0.0);
    // The speed goes to the link and into parameter 12603 as well.
    m_Link->ControlSimulation(1, 12.0, 0.0);
    EXPECT_EQ(Param(12603), 12.0);
    // A position for a simulation that does not run is kept for its start.
    m_Link->ControlSimulation(2, 51.0, 12.0);
    EXPECT_EQ(Param(12604), 51.0);
    EXPECT_EQ(Param(12605), 12.0);
    // From here a position goes straight to the link. Command 2 carries two coordinates, so the
    // third value, 40, still comes from parameter 12606. The numbers 5 and -1 are no commands and
    // leave no call.
    m_Fake->simulationActive = true;
    m_Link->ControlSimulation(2, 51.5, 12.5);
    m_Link->ControlSimulation(3, 0.0, 0.0);
    m_Link->ControlSimulation(4, 0.0, 0.0);
    m_Link->ControlSimulation(5, 0.0, 0.0);
    m_Link->ControlSimulation(-1, 0.0, 0.0);
    EXPECT_EQ(m_Fake->calls, QStringList({"PrepareSimulation()", "SetSimulationPosition(52.5,13.25,40)",
                                          "SetSimulationSpeed(12)", "SetSimulationPosition(51.5,12.5,40)",
                                          "SimulationCommandA()", "SimulationCommandB()"}));
    EXPECT_TRUE(m_Link->IsSimulationActive());
    EXPECT_TRUE(m_Link->IsSimulationMoving());
    EXPECT_EQ(m_Link->GetSimulationSpeed(), 12.0);

    // The first toggle stops by sending speed 0, and the second brings back the 12 set earlier.
    // The speed before the stop must therefore survive it.
    m_Fake->calls.clear();
    m_Link->ToggleSimulation();
    EXPECT_FALSE(m_Link->IsSimulationMoving());
    m_Link->ToggleSimulation();
    EXPECT_EQ(m_Fake->calls, QStringList({"SetSimulationSpeed(0)", "SetSimulationSpeed(12)"}));
}

// The set-up pages and the toolbar reach the integrated receiver through the plain
// receiver interface.
TEST_F(TStevraAPIReceiverTest, TheReceiverInterfaceReachesTheSimulationAndTheAntenna)
{
    // The reference has the base type on purpose, so these calls must be reachable without knowing
    // the steering link.
    TGPSAPI &receiver = *m_Link;
    m_Fake->simulationActive = true;
    EXPECT_TRUE(receiver.IsSimulationAvailable());
    EXPECT_FALSE(receiver.IsSimulationRunning()) << "in simulation, standing still";
    // Parameter 1 of the base interface is the simulation speed, like command 1 of
    // ControlSimulation. A speed other than 0 is what turns an available simulation into a running
    // one.
    receiver.SetReceiverParameter(1, 4.0, -1);
    EXPECT_TRUE(receiver.IsSimulationRunning());
    receiver.SetReceiverParameter(3, -1, -1);
    receiver.SetAntennaOffsets(true, 0.5, -0.25, 2.0);
    EXPECT_EQ(m_Fake->calls, QStringList({"SetSimulationSpeed(4)", "SimulationCommandA()",
                                          "SetAntennaSettings(1,0.5,-0.25,2)"}));
    m_Fake->simulationActive = false;
    EXPECT_FALSE(receiver.IsSimulationAvailable());
}

TEST_F(TStevraAPIReceiverTest, ValuesAndTextsOfTheReceiverAreTheLinks)
{
    const struct
    {
        // Values are held within -2 to 1: 5 becomes 1 and -9 becomes -2, while those between pass
        // unchanged.
        int link;
        int mapped;
    } values[] = {{5, 1}, {1, 1}, {0, 0}, {-1, -1}, {-2, -2}, {-9, -2}};
    for (const auto &c : values) {
        m_Fake->answers["GetReceiverIntF"] = c.link;
        EXPECT_EQ(m_Link->GetReceiverIntF(), c.mapped) << c.link;
    }
    // The keys are the names of the link's own functions, which can differ from the methods that
    // ask them: GetReceiverInfoText1 feeds GetReceiverTextB and ModemQuery1 feeds ModemQueryB. A
    // key that ends in a type, as for IsCorrectionRepeatable, answers for that type alone.
    m_Fake->answers["GetReceiverInfoText1"] = "B";
    m_Fake->answers["GetReceiverIntK"] = 11;
    m_Fake->answers["ModemQuery1"] = 0;
    m_Fake->answers["IsCorrectionRepeatable3"] = true;
    EXPECT_EQ(m_Link->GetReceiverTextB(), "B");
    EXPECT_EQ(m_Link->GetReceiverIntK(4), 11);
    // No answer is prepared for this one, and the argument comes back.
    EXPECT_EQ(m_Link->GetReceiverIntD(4), 4);
    EXPECT_EQ(m_Link->ModemQueryB(), 0);
    EXPECT_TRUE(m_Link->IsCorrectionRepeatable(3));
    EXPECT_FALSE(m_Link->IsCorrectionRepeatable(2));
    m_Link->ModemOperationE(true);
    m_Link->ModemOperationC(7);
    EXPECT_EQ(m_Fake->calls, QStringList({"ModemOperationE(1)", "ModemOperationC(7)"}));
}

// The modem settings and the link diagnostics of the set-up pages and the diagnostics
// pop-up go to the link, which answers for the receiver inside the controller.
TEST_F(TStevraAPIReceiverTest, ModemSettingsAndDiagnosticsAreTheLinks)
{
    TGPSAPI &receiver = *m_Link;
    receiver.ResetModemState();
    receiver.SetRadioSettingsReady(false);
    SUHFRadioSettings radio;
    receiver.GetRadioSettings(radio);
    receiver.SetRadioSettings(radio);
    SRTKGPRSSettings cellular;
    receiver.GetGPRSSettings(cellular);
    receiver.SetGPRSSettings(cellular);
    // The three calls from here on reach the link under other names: StartModemConfiguration,
    // StartRTKLinkDiagnostics and StopRTKLinkDiagnostics.
    receiver.StartModemSync();
    receiver.RequestRTKDiagnostics();
    receiver.LinkNotifyA();
    SRTKLinkStatus links;
    EXPECT_FALSE(receiver.GetRTKDiagnostics(links));
    // The status is fetched anew on each request, so it stands twice in the call list, once
    // refused and once given.
    m_Fake->answers["GetRTKLinkStatus"] = true;
    EXPECT_TRUE(receiver.GetRTKDiagnostics(links));
    TReceiverCorrectionInfo info;
    EXPECT_FALSE(receiver.GetCorrectionInfo(info));
    // These two are answered without a recorded call to the link.
    EXPECT_FALSE(receiver.HasOmniSTARDiagnostics());
    EXPECT_TRUE(receiver.SupportsSatelliteData());
    EXPECT_EQ(m_Fake->calls,
              QStringList({"ResetModemState()", "SetRadioSettingsReady(false)", "GetRadioSettings()",
                           "SetRadioSettings()", "GetGPRSSettings()", "SetGPRSSettings()",
                           "StartModemConfiguration()", "StartRTKLinkDiagnostics()", "StopRTKLinkDiagnostics()",
                           "GetRTKLinkStatus()", "GetRTKLinkStatus()", "GetCorrectionInfo()"}));
}

TEST_F(TStevraAPIReceiverTest, SeedingIsTheLinksWithItsStatusTextUnchanged)
{
    EXPECT_FALSE(m_Link->IsReadyForSeeding());
    m_Fake->answers["IsReadyForSeeding"] = true;
    EXPECT_TRUE(m_Link->IsReadyForSeeding());
    m_Link->StartSeeding();
    EXPECT_EQ(m_Fake->calls.count("StartSeeding()"), 1);

    // The return value tells whether there is a status. Without one the caller's text must stay as
    // it was, so a caller has to look at the result before using the buffer.
    QByteArray status("kept");
    EXPECT_FALSE(m_Link->GetSeedingStatus(status));
    EXPECT_EQ(status, "kept");
    for (const char *text : {"", "succeed", "Movement detected"}) {
        m_Fake->answers["SeedingStatus"] = QByteArray(text);
        EXPECT_TRUE(m_Link->GetSeedingStatus(status));
        EXPECT_EQ(status, text);
    }
}

// With an integrated receiver the steering link is the console's receiver interface, and
// the guidance patterns learn the base station from it.
TEST_F(TStevraAPIReceiverTest, TheBaseStationNameComesFromTheReceiverInsideTheController)
{
    TGPSAPI &receiver = *m_Link;
    QByteArray base("kept");
    // A result of 0 means that no base is known and the buffer is untouched. Any other result
    // comes with the text exactly as the receiver gave it.
    EXPECT_EQ(receiver.RequestBasePosition(base), 0);
    EXPECT_EQ(base, "kept") << "the receiver names none yet";
    m_Fake->answers["BasePosition"] = QByteArray("{W84,N52D00M00.00000S,E005D00M00.00000S,40.0}");
    EXPECT_NE(receiver.RequestBasePosition(base), 0);
    EXPECT_EQ(base, "{W84,N52D00M00.00000S,E005D00M00.00000S,40.0}");
}

TEST_F(SteeringLinkFixture, WithoutALinkTheReceiverGivesItsNeutralValues)
{
    // This build has no link behind it, so each call must return by itself. The neutral value is
    // not 0 throughout: ModemQueryA gives 1 and the modem state a text of its own.
    Build(3);
    EXPECT_EQ(m_Link->GetModemState(), "undet");
    EXPECT_EQ(m_Link->ModemQueryA(), 1);
    EXPECT_EQ(m_Link->GetReceiverIntG(), 0);
    EXPECT_EQ(m_Link->GetReceiverIntL(), 0);
    EXPECT_EQ(m_Link->GetReceiverIntN(), 0);
    EXPECT_FALSE(m_Link->IsSimulationActive());
    EXPECT_FALSE(m_Link->IsSimulationMoving());
    // Only the receivers inside the controller ask it.
    EXPECT_TRUE(m_Link->IsCorrectionRepeatable(1));
    EXPECT_EQ(m_Link->GetFirmwareVersion(), "");
    m_Link->ModemOperationA();
    m_Link->ToggleSimulation();
    m_Link->ControlSimulation(0, 1.0, 2.0);
    m_Link->SendCommand(QStringLiteral("x"));
    EXPECT_FALSE(m_Link->IsReadyForSeeding());
    m_Link->StartSeeding();
    QByteArray status;
    EXPECT_FALSE(m_Link->GetSeedingStatus(status));
    EXPECT_EQ(m_Link->RequestBasePosition(status), 0);
    // Nor are there modem settings or link reports to give.
    m_Link->ResetModemState();
    SRTKLinkStatus links;
    // A marker value: a refused request must not write into the caller's structure.
    links.state = 7;
    EXPECT_FALSE(m_Link->GetRTKDiagnostics(links));
    EXPECT_EQ(links.state, 7);
    TReceiverCorrectionInfo info;
    EXPECT_FALSE(m_Link->GetCorrectionInfo(info));
}

} // namespace
