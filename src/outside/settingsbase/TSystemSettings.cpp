#include "TSystemSettings.h"

const QString TSystemSettings::CurveExtension = QStringLiteral(".crv");
const QString TSystemSettings::IniExtension = QStringLiteral(".ini");
