#include "TVerdaEventManagerFixture.h"

#include "ECU.h"
#include "IsoNames.h"
#include "SignalRecord.h"
#include "TNewISOECUDialog.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TWindow.h"
#include "TestSupport.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace verda_event_manager_isobus_test {

namespace {

constexpr int RefusedNamesParam = 15625;
constexpr int QuestionScreen = 195;
constexpr int WizardScreen = 196;
constexpr int ChooserScreen = 67;

// The raw NAME of an ECU, as the bus carries it.
QByteArray RawName(quint64 deviceClass, quint64 maker, quint64 industryGroup, quint64 identity = 7)
{
    return TestSupport::NameOnTheBus(TestSupport::IsoName(deviceClass, maker, industryGroup, identity));
}

using TestSupport::StoredName;

// The new-implement wizard and the implement chooser as far as the manager drives them.
class Wizard : public TWindow
{
    Q_OBJECT
public:
    explicit Wizard(QWidget *parent)
        : TWindow(parent)
    {
    }

public slots:
    void SetEcu(SIsoEcuSummary ecu) { m_Ecu = ecu; }
    void SetLoadAfterCreate(bool offer) { m_Offer = offer; }

signals:
    void Ok();
    void Cancel();

public:
    SIsoEcuSummary m_Ecu;
    bool m_Offer = false;
};

class Chooser : public TWindow
{
    Q_OBJECT
public:
    explicit Chooser(QWidget *parent)
        : TWindow(parent)
    {
    }

public slots:
    void SetImplementList(QList<TImplementInfo> implements) { m_List = implements; }

public:
    QList<TImplementInfo> m_List;
};

class ISOBUSTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        TScreenNavigator::AddScreen<TNewISOECUDialog>(QuestionScreen, nullptr);
        TScreenNavigator::AddScreen<Wizard>(WizardScreen, nullptr);
        TScreenNavigator::AddScreen<Chooser>(ChooserScreen, nullptr);
        Manager().SetUp();
        Manager().ConnectWindows();
        Manager().OnLegalAcknowledged();
    }

    void TearDown() override
    {
        TSystemSettingsProxy().SetActiveImplement(QString());
        EventManagerTest::TearDown();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    TNewISOECUDialog *Question() const
    {
        return static_cast<TNewISOECUDialog *>(TScreenNavigator::GetScreen(QuestionScreen));
    }
    Wizard *TheWizard() const { return static_cast<Wizard *>(TScreenNavigator::GetScreen(WizardScreen)); }
    Chooser *TheChooser() const { return static_cast<Chooser *>(TScreenNavigator::GetScreen(ChooserScreen)); }

    // Takes the question down and answers whether it was up.
    bool TakeQuestion()
    {
        const bool shown = Question()->isVisible();
        Question()->hide();
        return shown;
    }

    // An ISOBUS implement profile made for name and mask.
    QString WriteProfile(const QString &name, quint64 isoName, quint64 mask, int controllerType = 1)
    {
        const QString folder = m_Drive.path() + QStringLiteral("/Implements/") + name;
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".ini");
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Parameters/6565"), controllerType);
        settings.setValue(QStringLiteral("Parameters/6566"), QString::number(isoName));
        settings.setValue(QStringLiteral("Parameters/6567"), QString::number(mask));
        settings.setValue(QStringLiteral("Parameters/0"), 5);
        settings.sync();
        return QFileInfo(file).canonicalFilePath();
    }

    // The pool activates in the ISOBUS thread; the answer arrives queued.
    void ActivatePool(Implement_control::ECU *ecu)
    {
        std::thread isobus([this, ecu] { Manager().OnTCPoolActivated(ecu); });
        isobus.join();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_Drive;
};

} // namespace

TEST_F(ISOBUSTest, OnlyImplementECUsOfOtherMakersThanTheSprayerMakerAreQueued)
{
    struct SCase
    {
        quint64 deviceClass;
        quint64 maker;
        quint64 group;
        bool ignored;
    };
    const SCase cases[] = {
        {3, 100, 2, true},  {4, 100, 2, false}, {5, 100, 2, false}, {6, 100, 2, false},
        {7, 100, 2, true},  {6, 231, 2, true},  {6, 230, 2, false}, {6, 231, 1, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.deviceClass << " maker " << c.maker << " group " << c.group);
        Implement_control::ECU ecu(RawName(c.deviceClass, c.maker, c.group));
        EXPECT_EQ(Manager().IsIgnoredISOECU(&ecu), c.ignored);
    }
    EXPECT_TRUE(Manager().IsIgnoredISOECU(nullptr));
    Implement_control::ECU zero(QByteArray(8, '\0'));
    EXPECT_TRUE(Manager().IsIgnoredISOECU(&zero));
}

TEST_F(ISOBUSTest, ARefusedECUIsRememberedAndNeverOfferedAgain)
{
    Implement_control::ECU ecu(RawName(5, 100, 2));
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    ASSERT_TRUE(Question()->isVisible());
    emit Question()->No();
    const QVariantList refused = m_Config.GetParam(EParamID(RefusedNamesParam)).toList();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).toULongLong(), StoredName(ecu.get_iso_rawname()));
    EXPECT_TRUE(Manager().IsIgnoredISOECU(&ecu));
    TakeQuestion();
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
}

// The task controller may close a working set (and delete its ECU) between the pool's
// activation in the ISOBUS thread and the GUI thread's turn: the ECU is then asked about
// never, and nothing reads it.
TEST_F(ISOBUSTest, AnECUClosedBeforeTheGuiThreadsTurnIsNeverReadThere)
{
    auto *ecu = new Implement_control::ECU(RawName(5, 100, 2));
    std::thread isobus([this, ecu] { Manager().OnTCPoolActivated(ecu); });
    isobus.join();
    delete ecu;
    QCoreApplication::processEvents();
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
}

// The task controller deletes an ECU in the ISOBUS thread the moment its working set
// closes, while the GUI thread may be asking about it or opening the wizard for it: what the
// question and the wizard show was taken in the ISOBUS thread, so the GUI thread reads no
// ECU, whenever the deletion comes.
TEST_F(ISOBUSTest, AnECUDeletedWhileTheGuiThreadAsksAboutItIsNeverReadThere)
{
    constexpr int Rounds = 400;
    for (int round = 0; round < Rounds && !HasFailure(); ++round) {
        auto *ecu = new Implement_control::ECU(RawName(5, 100, 2, 1000 + round));
        ecu->add_device(1, QStringLiteral("Spreader %1").arg(round));
        std::atomic<bool> activated {false};
        std::atomic<bool> asking {false};
        std::thread isobus([&, ecu] {
            Manager().OnTCPoolActivated(ecu);
            activated = true;
            while (!asking)
                std::this_thread::yield();
            // The deletion lands at another point of the GUI thread's work each round.
            for (volatile int spin = 0; spin < (round * 37) % 4000; ++spin) {
            }
            delete ecu;
        });
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return activated.load(); }, 60000));
        QCoreApplication::processEvents();
        asking = true;
        Manager().PromptNextPendingISOECU();
        const bool asked = TakeQuestion();
        if (asked)
            emit Question()->Yes();
        isobus.join();
        if (TheWizard()->isVisible()) {
            EXPECT_EQ(TheWizard()->m_Ecu.designator, QStringLiteral("Spreader %1").arg(round));
            TheWizard()->hide();
        }
        emit TheWizard()->Cancel();
        emit Question()->Cancel();
    }
}

TEST_F(ISOBUSTest, AnECUIsQueuedOnceWhileItWaitsOrIsAskedAbout)
{
    Implement_control::ECU ecu(RawName(4, 100, 2));
    ActivatePool(&ecu);
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    EXPECT_TRUE(TakeQuestion());
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
    emit Question()->Cancel();
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
}

TEST_F(ISOBUSTest, YesOpensTheWizardAndItsCancelReleasesTheECUWithoutRefusingIt)
{
    Implement_control::ECU ecu(RawName(6, 100, 2));
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    ASSERT_TRUE(TakeQuestion());
    emit Question()->Yes();
    EXPECT_TRUE(TheWizard()->isVisible());
    EXPECT_EQ(TheWizard()->m_Ecu.name, StoredName(ecu.get_iso_rawname()));
    EXPECT_TRUE(TheWizard()->m_Offer);
    // Still asked about until the wizard ends.
    ActivatePool(&ecu);
    emit TheWizard()->Cancel();
    TheWizard()->hide();
    EXPECT_TRUE(m_Config.GetParam(EParamID(RefusedNamesParam)).toList().isEmpty());
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
    ActivatePool(&ecu);
    Manager().PromptNextPendingISOECU();
    EXPECT_TRUE(TakeQuestion());
}

// The bus deletes an ECU whose working set falls silent or whose interface goes, whether it
// waits for its question or is being asked about: neither is touched again.
TEST_F(ISOBUSTest, AnECUThatLeavesTheBusIsAskedAboutNoMore)
{
    auto waiting = std::make_unique<Implement_control::ECU>(RawName(4, 104, 2, 4));
    auto closed = std::make_unique<Implement_control::ECU>(RawName(5, 105, 2, 5));
    Implement_control::ECU staying(RawName(6, 106, 2, 6));
    for (Implement_control::ECU *ecu : {waiting.get(), closed.get(), &staying})
        ActivatePool(ecu);
    waiting.reset();
    // The task controller closes the pool in its thread before it deletes the ECU.
    std::thread close([this, &closed] { Manager().OnTCPoolDeleted(closed.get()); });
    close.join();
    QCoreApplication::processEvents();
    Manager().PromptNextPendingISOECU();
    ASSERT_TRUE(TakeQuestion());
    EXPECT_TRUE(Question()->GetMessage().contains(QStringLiteral("Manufacturer 106"))) << Question()->GetMessage().toStdString();
    emit Question()->Cancel();

    auto asked = std::make_unique<Implement_control::ECU>(RawName(4, 107, 2, 7));
    ActivatePool(asked.get());
    Manager().PromptNextPendingISOECU();
    ASSERT_TRUE(TakeQuestion());
    asked.reset();
    emit Question()->Yes();
    EXPECT_FALSE(TheWizard()->isVisible());
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());
    // The next ECU is asked about all the same.
    Implement_control::ECU next(RawName(5, 108, 2, 8));
    ActivatePool(&next);
    Manager().PromptNextPendingISOECU();
    EXPECT_TRUE(TakeQuestion());
}

TEST_F(ISOBUSTest, ThreeECUsInOneBurstAreAskedAboutOneAfterTheOther)
{
    Implement_control::ECU first(RawName(4, 101, 2, 1));
    Implement_control::ECU second(RawName(5, 102, 2, 2));
    Implement_control::ECU third(RawName(6, 103, 2, 3));
    second.add_device(12, QStringLiteral("Sprayer 24m"));
    for (Implement_control::ECU *ecu : {&first, &second, &third})
        ActivatePool(ecu);
    QStringList messages;
    for (int answer = 0; answer < 4; ++answer) {
        Manager().PromptNextPendingISOECU();
        // Nothing new while a question is open.
        Manager().PromptNextPendingISOECU();
        if (TakeQuestion())
            messages.append(Question()->GetMessage());
        emit Question()->Cancel();
    }
    ASSERT_EQ(messages.size(), 3);
    const QString ending = QStringLiteral("\n\nDo you want to create a new ISOBUS implement profile for this ECU?");
    for (const QString &message : messages)
        EXPECT_TRUE(message.endsWith(ending)) << message.toStdString();
    EXPECT_EQ(messages.at(1), QStringLiteral("Sprayer 24m\nManufacturer 102") + ending);
    EXPECT_EQ(messages.at(0), QStringLiteral("Function 0\nFunction instance 0\nManufacturer 101") + ending);
}

TEST_F(ISOBUSTest, MatchingProfilesAreOfferedByNameUnlessTheActiveImplementIsAmongThem)
{
    Implement_control::ECU ecu(RawName(5, 100, 2, 0x1234));
    const quint64 name = StoredName(ecu.get_iso_rawname());
    const quint64 otherIdentity = StoredName(RawName(5, 100, 2, 0x4321));
    // The identity number is the low 21 bits of the NAME as the standard numbers it; in
    // the stored NAME those are the first bytes read.
    const quint64 identityBits = StoredName(RawName(0, 0, 0, 0x1fffff));
    WriteProfile(QStringLiteral("Zulu"), name, ~0ULL);
    WriteProfile(QStringLiteral("alpha"), otherIdentity, ~identityBits);
    WriteProfile(QStringLiteral("exact-other"), otherIdentity, ~0ULL);
    WriteProfile(QStringLiteral("no-mask"), name, 0);
    WriteProfile(QStringLiteral("not-isobus"), name, ~0ULL, 0);

    // Names sort as the operator's language does, not by character code.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TestSupport::SignalRecord detected(&Manager(), &TVerdaEventManager::ImplementsDetected);
    ActivatePool(&ecu);
    ASSERT_EQ(detected.size(), 1);
    EXPECT_TRUE(TheChooser()->isVisible());
    QStringList names;
    for (const TImplementInfo &info : TheChooser()->m_List)
        names.append(info.m_name);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(names, (QStringList {QStringLiteral("alpha"), QStringLiteral("Zulu")}));
    TheChooser()->hide();
    // Nothing was queued for the question.
    Manager().PromptNextPendingISOECU();
    EXPECT_FALSE(TakeQuestion());

    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Zulu"));
    ActivatePool(&ecu);
    EXPECT_FALSE(TheChooser()->isVisible());
}

} // namespace verda_event_manager_isobus_test

#include "TVerdaEventManagerISOBUSTest.moc"
