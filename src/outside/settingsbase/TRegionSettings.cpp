#include "TRegionSettings.h"

namespace {
QStringList languageNames;
}

void TRegionSettings::InitializeLanguageStrings()
{
    languageNames = QStringList {tr("English"), tr("German"), tr("French"), tr("Spanish"), tr("Italian"),
                     tr("Dutch"),   tr("Danish"), tr("Swedish"), tr("Polish"), tr("Portuguese")};
}

const QStringList &TRegionSettings::GetLanguageNames()
{
    return languageNames;
}
