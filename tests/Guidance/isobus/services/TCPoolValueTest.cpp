/*
 * Checks how TISO_Manager asks an implement's pool for values, sets them and lists its elements.
 * The fixture stands in for the implement: its transport collects the outgoing messages in m_Sent,
 * and Answer() feeds a value message into the ECU as if it came from the bus. Results return as
 * queued calls to a slot given by name, so a test has to call Deliver() before it looks at its
 * listener. The manager's thread must be running and the pool activated before anything is
 * requested, which the constructor sees to.
 */
#include "ECU.h"
#include "TISO_Manager.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QList>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using Answer = std::tuple<int, unsigned int, bool, int>;

// Hears the answers the manager queues by the method names it is given.
class TValueListener : public QObject
{
    Q_OBJECT

public:
    QList<Answer> values;
    QList<QVector<int>> listings;

public slots:
    void OnValue(Implement_control::ECU *, int element, unsigned int ddi, bool success, int value)
    {
        values.append(Answer(element, ddi, success, value));
    }
    void OnElements(Implement_control::ECU *, int, int, QVector<int> numbers) { listings.append(numbers); }
};

// The manager runs: values arrive in its thread, answers come back to the test's.
// A sprayer's pool: the device (element 0) with its working width, one boom function
// (element 1) with a rate and section setpoint, and its two sections (elements 2, 3).
class TCPoolValueTest : public ::testing::Test
{
protected:
    static constexpr quint16 SetpointVolumePerArea = 1;
    static constexpr quint16 SetpointWorkState = 290;
    static constexpr quint16 WorkingWidth = 67;

    TCPoolValueTest()
    {
        m_Sprayer.add_device(0, QStringLiteral("Sprayer"));
        // Objects and elements are numbered apart: the first argument is the object's id, the
        // fourth its element number, the last the parent's object id. The boom is object 2 but
        // element 1, and the sections, objects 3 and 4, are elements 2 and 3. Process data and
        // properties hang on object ids, whereas the manager's calls take element numbers.
        m_Sprayer.add_element(1, Implement_control::Element_device, QStringLiteral("Sprayer"), 0, 0);
        m_Sprayer.add_element(2, Implement_control::Element_function, QStringLiteral("Boom"), 1, 1);
        m_Sprayer.add_element(3, Implement_control::Element_section, QStringLiteral("Left"), 2, 2);
        m_Sprayer.add_element(4, Implement_control::Element_section, QStringLiteral("Right"), 3, 2);
        m_Sprayer.add_property(10, 1, WorkingWidth, 24000);
        m_Sprayer.add_process_data(11, 2, SetpointVolumePerArea);
        m_Sprayer.add_process_data(12, 2, SetpointWorkState);
        // Returning true reports the message as sent, though it only lands in the list.
        m_Sprayer.set_transport([this](const QByteArray &data) {
            m_Sent.append(data);
            return true;
        });
        m_Manager.start();
        // An ASSERT can't be used here, since it returns from the function with a value-less
        // return that a constructor doesn't allow.
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Manager.GetIsoManager() != nullptr; }));
        m_Manager.OnTCPoolActivated(&m_Sprayer);
    }
    ~TCPoolValueTest() override
    {
        // The thread has to end in the destructor's body, while the ECU and the list of messages
        // still exist; members are destroyed after it.
        m_Manager.Stop();
        m_Manager.wait();
    }

    // The implement answers with a value message.
    void Answer(int element, quint16 ddi, qint32 value)
    {
        m_Sprayer.handle_process_data(
            Implement_control::ECU::process_data_message(Implement_control::ECU::Value, element, ddi, value));
    }
    // Long enough for a queued answer to cross both threads.
    static void Deliver()
    {
        // The condition is never met, so this always lasts the full 100 ms, which makes it fit for
        // showing that nothing arrives as well.
        TestSupport::WaitUntil([] { return false; }, 100);
    }

    TISO_Manager m_Manager;
    Implement_control::ECU m_Sprayer {QByteArray::fromHex("A00E840012345678")};
    QList<QByteArray> m_Sent;
};

TEST_F(TCPoolValueTest, RequestsOfOneValueAreAllAnsweredByIt)
{
    TValueListener first;
    TValueListener second;
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, &first, "OnValue");
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, &second, "OnValue");
    m_Manager.RequestValues(&m_Sprayer, 0, WorkingWidth, &second, "OnValue");
    // Each request sends its own message, even the second one for the same value, and does so
    // before RequestValues() returns.
    ASSERT_EQ(m_Sent.size(), 3);
    // ISO 11783-10: command 2 with the element's low nibble, then its high bits and the DDI.
    EXPECT_EQ(m_Sent.at(0), QByteArray::fromHex("1200010000000000"));

    // One answer settles both pending requests for this element and DDI, each at its own receiver.
    Answer(1, SetpointVolumePerArea, 250);
    Deliver();
    Deliver();
    // Within the fixture Answer names the method that hides the tuple type, hence the leading
    // colons.
    EXPECT_EQ(first.values, QList<::Answer> {::Answer(1, SetpointVolumePerArea, true, 250)});
    EXPECT_EQ(second.values, QList<::Answer> {::Answer(1, SetpointVolumePerArea, true, 250)});

    // Unasked, a value is dropped; the width still waits for its own.
    Answer(1, SetpointVolumePerArea, 300);
    Answer(0, WorkingWidth, 24000);
    Deliver();
    Deliver();
    // Still one: the first answer used up the request, so 300 found none waiting.
    EXPECT_EQ(first.values.size(), 1);
    ASSERT_EQ(second.values.size(), 2);
    EXPECT_EQ(second.values.at(1), ::Answer(0, WorkingWidth, true, 24000));
}

TEST_F(TCPoolValueTest, WhatThePoolCannotAnswerFailsAtOnce)
{
    Implement_control::ECU unknown {QByteArray::fromHex("A00E8400123456FF")};
    // Each case fails for a different reason. The last one catches a mix-up of numbers: object 2,
    // the boom, has this DDI, but element 2 is the left section, which has none.
    const struct
    {
        Implement_control::ECU *ecu;
        int element;
        quint16 ddi;
        const char *what;
    } cases[] = {
        {&unknown, 1, SetpointVolumePerArea, "an ECU that is no active pool"},
        {&m_Sprayer, 9, SetpointVolumePerArea, "an element the pool lacks"},
        {&m_Sprayer, 0, SetpointVolumePerArea, "a DDI of another element"},
        {&m_Sprayer, 2, SetpointVolumePerArea, "a section without process data"},
    };
    for (const auto &c : cases) {
        TValueListener listener;
        m_Manager.RequestValues(c.ecu, c.element, c.ddi, &listener, "OnValue");
        Deliver();
        // A failure carries the element and DDI asked for, with the value 0, so the receiver can
        // tell which request it belongs to.
        EXPECT_EQ(listener.values, QList<::Answer> {::Answer(c.element, c.ddi, false, 0)}) << c.what;
    }
    EXPECT_TRUE(m_Sent.isEmpty()) << "nothing is asked of the implement";
}

TEST_F(TCPoolValueTest, AGoingPoolFailsItsRequestsButNotToReceiversGoneBefore)
{
    TValueListener stays;
    auto gone = std::make_unique<TValueListener>();
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, &stays, "OnValue");
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, gone.get(), "OnValue");
    m_Manager.RequestValues(&m_Sprayer, 0, WorkingWidth, gone.get(), "OnValue");
    // Two requests of this receiver are still open here; the pool's end must pass over them and
    // still fail the one of the receiver that stays.
    gone.reset();

    m_Manager.OnTCPoolDeleted(&m_Sprayer);
    Deliver();
    EXPECT_EQ(stays.values, QList<::Answer> {::Answer(1, SetpointVolumePerArea, false, 0)});
    EXPECT_TRUE(m_Manager.GetDeviceElementList().isEmpty());

    // The implement's late answer reaches nobody.
    Answer(1, SetpointVolumePerArea, 250);
    Deliver();
    // The request was closed by the failure, so the late 250 doesn't bring a second answer.
    EXPECT_EQ(stays.values.size(), 1);
}

TEST_F(TCPoolValueTest, AnAnswerToAReceiverGoneMeanwhileIsDropped)
{
    auto gone = std::make_unique<TValueListener>();
    TValueListener stays;
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, gone.get(), "OnValue");
    m_Manager.RequestValues(&m_Sprayer, 1, SetpointVolumePerArea, &stays, "OnValue");
    // The receiver goes before the implement answers, and its request was made first, so passing
    // over it must not cost the other receiver its answer.
    gone.reset();
    Answer(1, SetpointVolumePerArea, 250);
    Deliver();
    Deliver();
    EXPECT_EQ(stays.values, QList<::Answer> {::Answer(1, SetpointVolumePerArea, true, 250)});
}

TEST_F(TCPoolValueTest, ValuesAreSetOnlyOnActivePools)
{
    m_Manager.SetValue(&m_Sprayer, 1, SetpointVolumePerArea, -2);
    ASSERT_EQ(m_Sent.size(), 1);
    // 13 is command 3 with element 1 in the high nibble, 00 the element's high bits, 0100 the DDI
    // 1 and FEFFFFFF the value -2, both lowest byte first.
    EXPECT_EQ(m_Sent.at(0), QByteArray::fromHex("13000100FEFFFFFF"));

    Implement_control::ECU unknown {QByteArray::fromHex("A00E8400123456FF")};
    // Given a working transport into the same list, so that a message to this ECU would be
    // counted; the count stays at 1 because the pool isn't active.
    unknown.set_transport([this](const QByteArray &data) {
        m_Sent.append(data);
        return true;
    });
    m_Manager.SetValue(&unknown, 1, SetpointVolumePerArea, 5);
    EXPECT_EQ(m_Sent.size(), 1);
}

TEST_F(TCPoolValueTest, ElementsAreListedByTypeAndParent)
{
    Implement_control::ECU unknown {QByteArray::fromHex("A00E8400123456FF")};
    // -1 leaves type or parent open. A parent is an element number and matches direct children
    // only: the sections belong to boom 1, so asking for sections under device 0 finds none.
    const struct
    {
        Implement_control::ECU *ecu;
        int type;
        int parent;
        QVector<int> numbers;
    } cases[] = {
        {&m_Sprayer, -1, -1, {0, 1, 2, 3}},
        {&m_Sprayer, Implement_control::Element_section, -1, {2, 3}},
        {&m_Sprayer, Implement_control::Element_section, 1, {2, 3}},
        {&m_Sprayer, -1, 0, {1}},
        {&m_Sprayer, Implement_control::Element_section, 0, {}},
        {&unknown, -1, -1, {}},
    };
    for (const auto &c : cases) {
        TValueListener listener;
        m_Manager.GetDeviceElementObjects(c.ecu, c.type, c.parent, &listener, "OnElements");
        EXPECT_TRUE(listener.listings.isEmpty()) << "queued";
        Deliver();
        // An unknown ECU gets an answer as well, an empty listing, so a receiver isn't left
        // waiting.
        ASSERT_EQ(listener.listings.size(), 1);
        EXPECT_EQ(listener.listings.at(0), c.numbers) << "type " << c.type << " parent " << c.parent;
    }
    // The NAME is read highest byte first, and the ECU that was never activated isn't in the list.
    EXPECT_EQ(m_Manager.GetDeviceElementList(), QList<quint64> {0xA00E840012345678ULL});
}

} // namespace

#include "TCPoolValueTest.moc"
