#ifndef TREGIONSETTINGS_H
#define TREGIONSETTINGS_H

#include <QCoreApplication>
#include <QStringList>

// The languages the console offers, by their names in the current language.
class TRegionSettings
{
    Q_DECLARE_TR_FUNCTIONS(TRegionSettings)

public:
    // Translates the language names again; called after every change of language.
    static void InitializeLanguageStrings();

    static const QStringList &GetLanguageNames();
    // The name of the language of that index; empty for an index the console lacks.
    static QString GetLanguageString(int language);
};

#endif
