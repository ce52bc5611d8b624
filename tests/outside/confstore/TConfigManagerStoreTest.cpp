#include "TConfigManager.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Values written once the store file is named survive into the next run; values set
// before are not written, and a value equal to the stored one is not rewritten.
TEST(TConfigManagerStoreTest, ChangedValuesSurviveTheNextStart)
{
    QTemporaryDir drive;
    const QString file = drive.path() + QStringLiteral("/Parameters.ini");
    {
        TConfigManager first(QStringLiteral("Generic 2.4.0"));
        EXPECT_EQ(first.GetSoftwareVersion(), QStringLiteral("Generic 2.4.0"));
        first.SetParam(EParamID(100), 1, false);
        first.SetStoreFile(file);
        first.Restore();
        first.SetParam(EParamID(16435), QStringLiteral("Console 800x480"), true);
        first.SetParam(EParamID(16436), 6, false);
    }

    TConfigManager next(QStringLiteral("Generic 2.4.0"));
    EXPECT_FALSE(next.HasParam(EParamID(16435)));
    next.SetStoreFile(file);
    next.Restore();
    EXPECT_TRUE(next.HasParam(EParamID(16435)));
    EXPECT_EQ(next.GetParam(EParamID(16435)).toString(), QStringLiteral("Console 800x480"));
    EXPECT_EQ(next.GetParam(EParamID(16436)).toInt(), 6);
    EXPECT_FALSE(next.HasParam(EParamID(100)));
    // A default is not a stored value.
    EXPECT_FALSE(next.HasParam(EParamID(12)));
    EXPECT_TRUE(next.GetParam(EParamID(12)).isValid());
}

// A damaged value in the parameter file (a list claiming two billion elements, which
// aborted every start) costs that parameter only: it reads as its default, and the file
// keeps the other parameters through later writes.
TEST(TConfigManagerStoreTest, ADamagedStoredValueCostsOnlyThatParameter)
{
    QTemporaryDir drive;
    const QString file = drive.path() + QStringLiteral("/Parameters.ini");
    ASSERT_TRUE(TestSupport::WriteFile(file, "[Parameters]\n12=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n13=2.5\n"));
    {
        TConfigManager store;
        store.SetStoreFile(file);
        store.Restore();
        EXPECT_FALSE(store.HasParam(EParamID(12)));
        EXPECT_DOUBLE_EQ(store.GetParam(EParamID(12)).toDouble(), 6.0);
        EXPECT_DOUBLE_EQ(store.GetParam(EParamID(13)).toDouble(), 2.5);
        store.SetParam(EParamID(14), 7, false);
    }
    TConfigManager next;
    next.SetStoreFile(file);
    next.Restore();
    EXPECT_DOUBLE_EQ(next.GetParam(EParamID(13)).toDouble(), 2.5);
    EXPECT_EQ(next.GetParam(EParamID(14)).toInt(), 7);
}

// The data-exchange password never lands in the parameter file, which is copied to
// backups: it lives in a file of its own that only the console's user can read, and one
// found in the parameter file from an earlier version is moved there at the next start.
TEST(TConfigManagerStoreTest, APasswordIsKeptApartForTheOwnerOnly)
{
    QTemporaryDir drive;
    const QString file = drive.path() + QStringLiteral("/Parameters.ini");
    const QString secrets = drive.path() + QStringLiteral("/.Parameters-secrets.ini");
    ASSERT_TRUE(TestSupport::WriteFile(file, "[Parameters]\n14379=farmer\n14380=old secret\n"));
    {
        TConfigManager store;
        store.SetStoreFile(file);
        store.Restore();
        EXPECT_EQ(store.GetParam(EParamID(14380)).toString(), QStringLiteral("old secret"));
    }
    EXPECT_FALSE(TestSupport::ReadFile(file).contains("secret"));
    EXPECT_TRUE(TestSupport::ReadFile(file).contains("farmer"));
    EXPECT_TRUE(TestSupport::ReadFile(secrets).contains("old secret"));
    EXPECT_EQ(QFile::permissions(secrets) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        TConfigManager store;
        store.SetStoreFile(file);
        store.Restore();
        EXPECT_EQ(store.GetParam(EParamID(14380)).toString(), QStringLiteral("old secret"));
        store.SetParam(EParamID(14380), QStringLiteral("new + secret"), false);
    }
    EXPECT_FALSE(TestSupport::ReadFile(file).contains("secret"));
    TConfigManager next;
    next.SetStoreFile(file);
    next.Restore();
    EXPECT_EQ(next.GetParam(EParamID(14380)).toString(), QStringLiteral("new + secret"));
    EXPECT_EQ(next.GetParam(EParamID(14379)).toString(), QStringLiteral("farmer"));
}

// The keys of the remembered wireless networks and of the hot spot, and the salts of the
// hot spot's default keys, are kept apart like the password; the network names are not
// secrets and stay in the parameter file.
TEST(TConfigManagerStoreTest, WirelessKeysAreKeptApartForTheOwnerOnly)
{
    QTemporaryDir drive;
    const QString file = drive.path() + QStringLiteral("/Parameters.ini");
    const QString secrets = drive.path() + QStringLiteral("/.Parameters-secrets.ini");
    const int keys[] = {14400, 14401, 14402, 14403, 14404, 14413, 14443, 14444};
    {
        TConfigManager store;
        store.SetStoreFile(file);
        store.Restore();
        store.SetParam(EParamID(14395), QStringLiteral("FieldNet"), false);
        for (const int id : keys)
            store.SetParam(EParamID(id), QStringLiteral("hidden%1").arg(id), false);
    }
    EXPECT_TRUE(TestSupport::ReadFile(file).contains("FieldNet"));
    EXPECT_FALSE(TestSupport::ReadFile(file).contains("hidden"));
    TConfigManager next;
    next.SetStoreFile(file);
    next.Restore();
    for (const int id : keys) {
        EXPECT_TRUE(TestSupport::ReadFile(secrets).contains(QByteArray("hidden") + QByteArray::number(id))) << id;
        EXPECT_EQ(next.GetParam(EParamID(id)).toString(), QStringLiteral("hidden%1").arg(id));
    }
}
