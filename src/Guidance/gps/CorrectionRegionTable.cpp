/*
 * Picks the code column that fits the receiver and source, then collects the indexes of regions
 * with a code in it.
 */
#include "CorrectionRegionTable.h"

#include "CorrectionSourceNames.h"

QVector<int> OfferedCorrectionRegions(bool usesHPRegionCodes, int correctionSource)
{
    const auto offered = [usesHPRegionCodes, correctionSource](int region) {
        // The source plays no part here: the VBS column gives regions 0 to 6, whereas TerraSTAR
        // gives 7 to 14.
        if (!usesHPRegionCodes)
            return !RegionVBSCodeStrArray[region].isNull();
        if (correctionSource == TerraSTARCorrectionSource)
            return !RegionTerraSTARCodeArray[region].isNull();
        return !RegionHPCodeArray[region].isNull();
    };
    QVector<int> regions;
    for (int region = 0; region < CorrectionRegionCount; ++region) {
        if (offered(region))
            regions << region;
    }
    return regions;
}
