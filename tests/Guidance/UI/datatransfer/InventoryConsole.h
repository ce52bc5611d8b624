/*
 * Fixture base that lays a USB folder below the temporary root and gives tests short helpers for
 * files, lists and dialogs. SetUp creates the folder after the base class has set up, and TearDown
 * clears the features and the active vehicle and job before the base class tears down. Tests build
 * paths with Internal or Usb and pass them to Write and Read.
 */
#ifndef INVENTORYCONSOLE_H
#define INVENTORYCONSOLE_H

#include "../../controllers/central/ControllerConsole.h"

#include "FeatureQueries.h"
#include "TFileListControl.h"
#include "TMessageDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

// A console with the real central controller (its main worker thread copies), an
// internal drive and a USB drive below the system root, for the data-transfer windows.
class InventoryConsole : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ASSERT_TRUE(QDir().mkpath(Usb(".")));
    }

    void TearDown() override
    {
        SetAppFeatures(nullptr);
        TSystemSettingsProxy settings;
        settings.SetActiveVehicle(QString());
        settings.SetActiveJob(QString());
        ControllerConsole::TearDown();
    }

    void BuildConsole(const std::set<int> &available, const std::set<int> &enabled = {})
    {
        // No features are set while Build runs; those in m_Features are set once it returns.
        SetAppFeatures(nullptr);
        Build(available, enabled);
        SetAppFeatures(m_Features.get());
    }

    QString Internal(const QString &path) const { return QDir::cleanPath(m_Drive.filePath(path)); }
    QString Usb(const QString &path) const
    {
        // cleanPath drops "." and a trailing slash, so Usb(".") and Usb("") both name the drive's
        // folder.
        return QDir::cleanPath(m_Temp.filePath(QStringLiteral("root/media/usb/") + path));
    }
    static void Write(const QString &path, const QByteArray &bytes = "data")
    {
        // A failed assertion only leaves Write; the calling test runs on.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // The marker tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList Items(const TListControl &list)
    {
        QStringList items;
        for (int row = 0; row < list.GetItemCount(); ++row)
            items << list.GetItemText(row);
        return items;
    }
    static QString Shown(TMessageDialog &dialog)
    {
        // A hidden dialog gives an empty string, so comparing with "title: message" also proves it
        // is visible.
        return dialog.isVisible() ? dialog.GetTitle() + ": " + dialog.GetMessage() : QString();
    }
};

#endif
