#ifndef DEVICESNUMBERS_H
#define DEVICESNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "EFeature.h"
#include "TConfigManager.h"

constexpr EFeature EnforcedValidationFeature = EFeature(94);
constexpr EParamID PasswordParam = EParamID(14380);
constexpr EParamID UserNameParam = EParamID(14379);
constexpr int FirstDashDataSelectedParam = 13735;
constexpr int RedrawAfterValidMs = 3000;

#endif
