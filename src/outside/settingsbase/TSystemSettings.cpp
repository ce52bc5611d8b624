#include "TSystemSettings.h"

const QString TSystemSettings::PbzExtension = QStringLiteral(".pbz");
const QString TSystemSettings::CSVExtension = QStringLiteral(".csv");
const QString TSystemSettings::IniExtension = QStringLiteral(".ini");
