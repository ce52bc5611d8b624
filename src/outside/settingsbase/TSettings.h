#ifndef TSETTINGS_H
#define TSETTINGS_H

#include <QHash>
#include <QString>
#include <QVariant>

// The console's global settings, kept in "Settings.ini" on the internal drive.
class TSettings
{
public:
    // Points the settings at their file on the internal drive.
    void Initialise();

    // Reads every stored value; a missing file leaves the defaults.
    void Restore();

    // Writes every value back to the file.
    void Store() const;

    QVariant GetValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void SetValue(const QString &key, const QVariant &value);

private:
    QString m_FileName;
    QHash<QString, QVariant> m_Values;
};

// The one settings object, created at start-up right after the configuration store.
extern TSettings *Settings;

#endif
