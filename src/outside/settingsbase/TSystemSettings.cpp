#include "TSystemSettings.h"

const QString TSystemSettings::CurveExtension = QStringLiteral(".crv");
const QString TSystemSettings::IniExtension = QStringLiteral(".ini");
const QString TSystemSettings::PbzExtension = QStringLiteral(".pbz");
const QString TSystemSettings::CSVExtension = QStringLiteral(".csv");
