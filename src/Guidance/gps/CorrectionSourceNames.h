#ifndef CORRECTIONSOURCENAMES_H
#define CORRECTIONSOURCENAMES_H

#include <QString>

#include <array>

// The correction sources the console knows, indexed by the configured source
// (parameter 12571): full names, short names for narrow places, and the full names as
// translated when the program started.
constexpr int CorrectionSourceCount = 23;

// The one TerraSTAR source; the OmniSTAR ones are 7, 8, 9, 17, 18 and 19.
constexpr int TerraSTARCorrectionSource = 22;

extern const std::array<QString, CorrectionSourceCount> CorrectionSourceStrArray;
extern const std::array<QString, CorrectionSourceCount> CorrectionSourceShortStrArray;
// Built during static initialisation, before any translator is installed, so it holds
// the full names unless a translator is present by then.
extern const std::array<QString, CorrectionSourceCount> CorrectionSourceTranslatedStrArray;

// The fix quality a source's corrections reach when they are in use: RTK fixed for the
// RTK sources, the OmniSTAR HP/XP/G2 and TerraSTAR float quality, plain DGPS otherwise.
int CorrectedFixQuality(int source);

#endif
