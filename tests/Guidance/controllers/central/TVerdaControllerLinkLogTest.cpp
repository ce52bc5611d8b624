#include "ControllerConsole.h"

#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"

namespace {

// A steering link that tells why the controller's geometry or profile differs.
class MismatchSteering : public TIdleSteeringLink
{
public:
    QString GetVehicleProfileMismatchText() const override { return QStringLiteral("profile differs"); }
    QString GetVehicleGeometryMismatchText() const override { return QStringLiteral("geometry differs"); }
    QString GetRecheckGeometryMismatchText() const override { return QStringLiteral("geometry differs again"); }
    QString GetRecheckProfileMismatchText() const override { return QStringLiteral("profile differs again"); }
};

struct SEntry
{
    QString source;
    QString message;
    int level;

    bool operator==(const SEntry &other) const
    {
        return source == other.source && message == other.message && level == other.level;
    }
};

void PrintTo(const SEntry &entry, std::ostream *os)
{
    *os << entry.source.toStdString() << " " << entry.level << " " << entry.message.toStdString();
}

class TVerdaControllerLinkLog : public ControllerConsole
{
protected:
    void TearDown() override
    {
        if (m_Controller)
            m_Controller->m_steeringAPI = nullptr;
        ControllerConsole::TearDown();
    }

    std::vector<SEntry> LinkEntries() const
    {
        std::vector<SEntry> entries;
        for (const SUserLogEntry &entry : m_Log.GetEntries()) {
            if (entry.category == 255)
                entries.push_back({entry.source, entry.message, entry.level});
        }
        return entries;
    }

    MismatchSteering m_Steering;
};

const QString Receiver = QStringLiteral("GPS receiver");
const QString Steering = QStringLiteral("Steering Controller");

} // namespace

TEST_F(TVerdaControllerLinkLog, EachEventWritesItsEntriesInOrder)
{
    struct TCase
    {
        int event;
        std::vector<SEntry> entries;
    };
    const TCase cases[] = {
        {1, {{Receiver, "Disconnected", 0}}},
        {2, {{Receiver, "Connected", 0}}},
        {3, {{Steering, "geometry differs", 18}}},
        {4, {{Steering, "profile differs", 19}}},
        {5, {{Steering, "geometry differs", 18}, {Steering, "profile differs", 19}}},
        {6, {{Steering, "geometry differs again", 20}}},
        {7, {{Steering, "profile differs again", 21}}},
        {8, {{Steering, "geometry differs again", 20}, {Steering, "profile differs again", 21}}},
        {9,
         {{Receiver, "Ready", 0}, {Steering, "Vehicle Geometry Matches", 18}, {Steering, "Vehicle Profile Matches", 19}}},
        {0, {}},
        {10, {}},
    };
    for (const TCase &c : cases) {
        TVerdaController &controller = Build({});
        controller.m_steeringAPI = &m_Steering;
        const size_t before = LinkEntries().size();
        controller.LogDeviceLinkEvent(c.event);
        const std::vector<SEntry> all = LinkEntries();
        EXPECT_EQ(std::vector<SEntry>(all.begin() + long(before), all.end()), c.entries) << c.event;
        EXPECT_EQ(controller.TakeDeviceLinkEvent(), c.event);
        EXPECT_EQ(controller.TakeDeviceLinkEvent(), 0);
        controller.m_steeringAPI = nullptr;
    }
}

TEST_F(TVerdaControllerLinkLog, ARefusedEntryIsSkippedAndTheOthersStillWritten)
{
    TVerdaController &controller = Build({});
    controller.m_steeringAPI = &m_Steering;
    m_Config.SetUserLogEntryEnabled(2, 1, 18, false);
    controller.LogDeviceLinkEvent(5);
    EXPECT_EQ(LinkEntries(), std::vector<SEntry>({{Steering, "profile differs", 19}}));
}

TEST_F(TVerdaControllerLinkLog, ALostReceiverReleasesTheEngageInputsEvenWhenItsEntryIsRefused)
{
    TVerdaController &controller = Build({});
    controller.m_steeringAPI = &m_Steering;
    controller.m_steeringLinked = true;
    TGuidanceInfoProxy().SetSteeringEngageInputs(true, true);
    ASSERT_NE(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
    m_Config.SetUserLogEntryEnabled(1, 0, 0, false);
    controller.LogDeviceLinkEvent(1);
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
    EXPECT_TRUE(LinkEntries().empty());
    controller.m_steeringLinked = false;
}
