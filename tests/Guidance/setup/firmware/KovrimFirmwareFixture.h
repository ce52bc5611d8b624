/*
 * Gives firmware tests a throwaway system tree, a configuration store and a controller whose
 * seeder is under the test's control. The seeder hands out whichever logic objects the test has
 * set, and those answer from plain public fields. Calls to the two logics go into one string list,
 * so a test can check the order of calls across both. The fixture creates the tree and the
 * environment variables before the controller, and takes everything down in the opposite
 * direction.
 */
#ifndef KOVRIMFIRMWAREFIXTURE_H
#define KOVRIMFIRMWAREFIXTURE_H

#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Notes each call of a scripted logic in the journal the test shares between them.
class TCallJournal
{
protected:
    explicit TCallJournal(QStringList *journal) : m_Journal(journal) {}
    // Const, so that the const getters of the logics can be noted too; the list changes through
    // the pointer. With a null journal the call is simply not noted.
    void Note(const QString &call) const
    {
        if (m_Journal)
            m_Journal->append(call);
    }

private:
    // Borrowed: the list has to outlive every logic that writes to it.
    QStringList *m_Journal;
};

// The seeder's ECU logic as its plug-in would be: what it reports is set by the test,
// and every upgrade call is noted in one shared journal.
class TScriptedSeederLogic : public TBaseECUDeviceLogic, private TCallJournal
{
public:
    explicit TScriptedSeederLogic(QStringList *journal) : TCallJournal(journal) {}

    // An index without a text gives an empty string. This query is not noted, so refreshing a
    // table does not fill the journal.
    QString GetECUInfoText(int index) const override { return infoTexts.value(index); }
    // The comma operator notes the call first and then yields the field as the result; the other
    // getters use the same form.
    bool IsReadyForUpgrade() const override { return Note(QStringLiteral("ready")), ready; }
    bool CanPrepareForRestart() const override { return Note(QStringLiteral("can_prepare")), canPrepare; }
    // The flag is written as a number, so a master's call reads "prepare 1" and any other "prepare
    // 0".
    void PrepareForRestart(bool asMaster) override { Note(QStringLiteral("prepare %1").arg(asMaster)); }
    bool StartFirmwareUpgrade(const QString &name, const QByteArray &checksum, bool advanced) override
    {
        // The name f.ipk with the single checksum byte 0x05 and advanced false is noted as "start
        // f.ipk 05 0".
        Note(QStringLiteral("start %1 %2 %3").arg(name, QString::fromLatin1(checksum.toHex())).arg(advanced));
        return true;
    }
    void AbortFirmwareUpgrade() override { Note(QStringLiteral("abort")); }
    void RestartAfterUpgrade() override { Note(QStringLiteral("restart")); }
    float GetUpgradeProgress() const override { return Note(QStringLiteral("progress")), progress; }
    int GetUpgradeState() const override { return Note(QStringLiteral("state")), state; }
    QString GetUpgradeError() const override { return Note(QStringLiteral("error")), error; }

    QMap<int, QString> infoTexts;
    bool ready = true;
    bool canPrepare = true;
    float progress = 0;
    int state = 0;
    QString error;
};

// Its entries begin with "fold", which keeps them apart from the seeder's in the shared journal.
// Unlike the seeder's, its start entry leaves out the checksum.
class TScriptedDrillFoldLogic : public TBaseECUDrillFoldLogic, private TCallJournal
{
public:
    explicit TScriptedDrillFoldLogic(QStringList *journal) : TCallJournal(journal) {}

    QString GetFirmwareVersionText() const override { return version; }
    bool IsReadyForUpgrade() const override { return Note(QStringLiteral("fold ready")), ready; }
    void PrepareForRestart(bool asMaster) override { Note(QStringLiteral("fold prepare %1").arg(asMaster)); }
    bool StartFirmwareUpgrade(const QString &name, const QByteArray &, bool advanced) override
    {
        Note(QStringLiteral("fold start %1 %2").arg(name).arg(advanced));
        return true;
    }
    void AbortFirmwareUpgrade() override { Note(QStringLiteral("fold abort")); }
    void RestartAfterUpgrade() override { Note(QStringLiteral("fold restart")); }
    float GetUpgradeProgress() const override { return Note(QStringLiteral("fold progress")), progress; }
    int GetUpgradeState() const override { return Note(QStringLiteral("fold state")), state; }
    QString GetUpgradeError() const override { return Note(QStringLiteral("fold error")), error; }

    QString version;
    bool ready = true;
    float progress = 0;
    int state = 0;
    QString error;
};

// A seeder whose logic objects the test hands in; either may be missing.
class TScriptedSeeder : public TFeatureManager
{
public:
    explicit TScriptedSeeder(TConfigManager *config) : TFeatureManager(config, nullptr, nullptr, nullptr) {}
    // The pointer is read afresh on each call, so a test can swap or remove a logic while a page
    // is in use. The seeder does not own either object.
    TBaseECUDeviceLogic *GetDeviceLogic() override { return device; }
    TBaseECUDrillFoldLogic *GetDrillFoldLogic() override { return drillFold; }
    TBaseECUDeviceLogic *device = nullptr;
    TBaseECUDrillFoldLogic *drillFold = nullptr;
};

// A system tree of the test's own with a USB drive, the configuration store and the
// central controller with the scripted seeder.
class KovrimFirmwareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        // The variables are set before the controller is created, so that whatever it looks up
        // under the system root or the temporary folder stays inside the test's tree.
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(Temp()));
        qputenv("TMPDIR", Temp().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(Usb()));
        ConfigManager = &m_Config;
        m_Controller = std::make_unique<TVerdaController>();
        m_Seeder = new TScriptedSeeder(&m_Config);
        m_Controller->m_featureManager = m_Seeder;
    }

    void TearDown() override
    {
        // The controller lets go of the seeder before the seeder is deleted, and is destroyed
        // itself while the configuration store is still set.
        m_Controller->m_featureManager = nullptr;
        delete m_Seeder;
        m_Controller.reset();
        ConfigManager = nullptr;
        qunsetenv("TMPDIR");
        qunsetenv("AGTERM_SYSROOT");
    }

    QString Temp() const { return m_Root.filePath(QStringLiteral("tmp")); }
    QString Usb() const { return m_Root.filePath(QStringLiteral("media/usb")); }
    QString Marker() const { return Temp() + QStringLiteral("/isobus_upgrade_path_to_xml"); }

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives the same empty result as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Files under the drive, with their folders; content is the file's own name.
    void PutOnDrive(const QStringList &files)
    {
        for (const QString &file : files) {
            const QString path = Usb() + QLatin1Char('/') + file;
            // A name such as "set/a.hex" needs its folder first, as opening a file for writing
            // does not create one.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.toUtf8());
        }
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // Declared first and so destroyed last: the tree remains on disk until the other members are
    // gone.
    QTemporaryDir m_Root;
    TConfigManager m_Config;
    std::unique_ptr<TVerdaController> m_Controller;
    TScriptedSeeder *m_Seeder = nullptr;
    // Held in the base fixture, so it outlives the logics that derived fixtures declare with its
    // address.
    QStringList m_Journal;
};

#endif
