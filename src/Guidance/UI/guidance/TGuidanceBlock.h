#ifndef TGUIDANCEBLOCK_H
#define TGUIDANCEBLOCK_H

#include "TDashboardBlock.h"

#include <QPixmap>

enum EParamID : int;

// One of the dashboard's guidance blocks: cross-track error, ground speed, heading on a
// compass, swath number, and the worked and remaining area of the coverage the map
// shows. The operator picks which of the six the block shows.
class TGuidanceBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    // Element indexes, in the order of the block's list.
    enum EElement
    {
        CrossTrackElement,
        SpeedElement,
        HeadingElement,
        SwathElement,
        AreaWorkedElement,
        AreaRemainingElement,
        ElementCount
    };

    // instance: which of the guidance blocks (0 to 3); paramId: the parameter under
    // which the dashboard keeps the block.
    TGuidanceBlock(int instance, EParamID paramId);

    int GetIndex() const { return m_Index; }
    int GetParamId() const { return m_ParamId; }

    void UpdateBlock() override;
    // The ground speed of the active speed source, km/h.
    float GetSpeed();
    // The speed element's pictures for the speed source; an unknown source changes none.
    virtual void UpdateSpeedSourceIcons(int source);

    void drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index) override;
    QRect GetGaugeTextRect(QPoint origin, int index) const override;

    // The coverage counter whose areas every guidance block shows.
    static int GetShownCoverageCounter();

public slots:
    void OnChangedBlockInfo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Every picture of the block, made once: a refresh only hands them on.
    struct SPictures
    {
        QPixmap swathGauge, swathIcon, swathIconSmall;
        QPixmap compass, compassIcon, compassIconSmall, compassNorth;
        // Left, none, right.
        QPixmap crossTrackGauge[3];
        // Left, right, none; and the smaller set for low sections.
        QPixmap crossTrackArrow[3];
        QPixmap crossTrackArrowSmall[3];
        // By speed source: GPS, wheel sensor, ECU, manual.
        QPixmap speedGauge[4], speedIcon[4], speedIconSmall[4];
        QPixmap needle, needleIcon, needleIconSmall;
        QPixmap areaCoveredGauge, areaRemainingGauge;
        QPixmap areaCovered, areaCoveredSmall, areaRemaining, areaRemainingSmall;
    };

    void LoadPictures();
    void AppendElements();
    void ApplyDefaultSelection();
    // The swath text: the controlled-traffic line in guidance mode 5, else the swath.
    QString SwathText() const;
    void UpdateCoverageCounter();
    void UpdateAreas();
    void UpdateHeading();
    void UpdateCrossTrack(bool metric);
    void SetSelection(int element, bool selected);
    void SetPictures(int element, const QPixmap &gauge, const QPixmap &icon, const QPixmap &smallIcon);

    int m_Index;
    int m_ParamId;
    SPictures m_Pictures;
    float m_CrossTrack = 0.0f;
    QString m_CrossTrackText;
    float m_DeadBand = 0.005f;
    int m_SpeedSource = 0;
};

#endif
