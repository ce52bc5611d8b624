#include "TConfigManager.h"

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
