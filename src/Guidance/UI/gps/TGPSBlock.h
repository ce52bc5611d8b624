#ifndef TGPSBLOCK_H
#define TGPSBLOCK_H

#include "TDashboardBlock.h"

#include <QPixmap>

// The dashboard block "GPS": satellites used with an icon coloured by the position's
// accuracy, the HRMS with the correction status, and the fix type.
class TGPSBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TGPSBlock();
    ~TGPSBlock() override;

    void refreshData() override;

    // A picture as loaded for the gauge, and scaled to the dashboard's two icon sizes.
    struct SIconSet
    {
        QPixmap gauge;
        QPixmap primary;
        QPixmap secondary;
    };

    enum EIconSet {
        CorrectionGreen,
        CorrectionGray,
        CorrectionRed,
        CorrectionYellow,
        SatelliteGreen,
        SatelliteGray,
        SatelliteRed,
        SatelliteYellow,
        IconSetCount
    };

    // The pictures of one set, as the sections receive them.
    const SIconSet &GetIconSet(EIconSet set) const { return m_IconSets[set]; }

protected:
    // Narrow panels show only the small icon, so only that one is replaced there.
    virtual void SetSectionIcons(int section, const SIconSet &icons);

private:
    void UpdateSatelliteIcon(int accuracy);
    void UpdateCorrectionIcon(int fixQuality);

    SIconSet m_IconSets[IconSetCount];
};

#endif
