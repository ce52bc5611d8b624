#ifndef PARAMNUMBERS_H
#define PARAMNUMBERS_H

// The configuration store's parameters that several test files read or set, by number.
enum EParamID : int;

constexpr EParamID NudgeStepParam = EParamID(12680);
constexpr EParamID ExcludedRegionsParam = EParamID(12725);
constexpr EParamID WorkRegionsParam = EParamID(12726);
constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr EParamID OptimalLinesModeParam = EParamID(12733);
constexpr EParamID LanguageParam = EParamID(12823);

#endif
