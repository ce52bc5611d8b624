#include "TRegionSettings.h"

namespace {
QStringList languageNames;
}

void TRegionSettings::InitializeLanguageStrings()
{
    // In the order of the console's language indexes.
    languageNames = QStringList {tr("English"),   tr("German"),     tr("French"),    tr("Spanish"),   tr("Italian"),
                                 tr("Dutch"),     tr("Danish"),     tr("Swedish"),   tr("Polish"),    tr("Portuguese"),
                                 tr("Finnish"),   tr("Norwegian"),  tr("Czech"),     tr("Hungarian"), tr("Russian"),
                                 tr("Turkish"),   tr("Japanese"),   tr("Chinese"),   tr("Korean"),    tr("Greek"),
                                 tr("Romanian"),  tr("Slovak"),     tr("Slovenian"), tr("Bulgarian"), tr("Lithuanian"),
                                 tr("Latvian"),   tr("Estonian"),   tr("Ukrainian")};
}

QString TRegionSettings::GetLanguageString(int language)
{
    return languageNames.value(language);
}

const QStringList &TRegionSettings::GetLanguageNames()
{
    return languageNames;
}
