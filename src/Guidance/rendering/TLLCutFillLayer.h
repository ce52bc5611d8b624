#ifndef TLLCUTFILLLAYER_H
#define TLLCUTFILLLAYER_H

#include "TConfigManager.h"
#include "TLLLayerSource.h"
#include "TLayer.h"

#include <QPoint>
#include <QReadWriteLock>
#include <QRgb>
#include <QString>
#include <QVector>

#include <vector>

// The cut/fill survey of a land-levelling job: either its contour lines or its grid as
// coloured dots, each with a "C" (cut) or "F" (fill) label sized to the grid spacing on
// the screen. The survey, the elevation offset and the display settings are held once
// for both map views and loaded only by the main view's layer; both views draw them.
//
// Lock order: m_lock, then the adapter's mutex.
class TLLCutFillLayer : public TLayer
{
    Q_OBJECT

public:
    // sceneIndex 0 is the main view, whose layer writes the shared data.
    TLLCutFillLayer(TScene *scene, int sceneIndex);
    ~TLLCutFillLayer() override;

    void Render() override;
    ELayerType GetLayerType() const override { return LevellingCutFillLayer; }

    // The colour of a shown value in the current bands; the caller holds m_lock.
    static QRgb BandColor(double shown);
    // Copies of the shared data, under the lock.
    static QVector<double> GetShownGridValues();
    static QVector<QString> GetGridLabels();
    static QVector<TLLContourSegment> GetContourSegments();
    static bool IsDrawingContours();

    // Whether the last frame drew labels, and their start row and size there.
    bool AreLabelsShown() const { return m_LabelsFit; }
    int GetLabelStartRow() const { return m_LabelStartRow; }
    double GetChosenLabelSize() const { return m_ChosenFontSize; }
    double GetLabelSizeSlope() const { return m_SizeSlope; }

public slots:
    void InitializeLayersSlot();
    void CutFillPointsChangedSlot();
    void CutFillContourLinesChangedSlot();
    void DisplayParameterChangedSlot(EParamID paramID);
    void UnitsParameterChangedSlot();
    void ElevationOffsetChangedSlot(double offset);

private:
    bool IsMainView() const { return m_SceneIndex == 0; }
    // Shown values are the received ones less the offset. Main view only.
    static void RecomputeShownValues();
    void RebuildLabels();
    static QString LabelText(double shown);
    void MapPoints(const QVector<TWorldPoint> &points);
    void DrawContours();
    void DrawGrid();
    bool FitLabels();

    static QReadWriteLock m_lock;
    static QVector<TWorldPoint> m_vecCutFillGridPoints;
    static QVector<double> m_vecCutFillGridElevations;
    static QVector<double> m_vecCutFillGridFinals;
    static QVector<QString> m_vecCutFillGridPointLabels;
    static QVector<TWorldPoint> m_vecCutFillContourPoints;
    static QVector<TLLContourSegment> m_vecCutFillContourLines;
    static double m_offset;
    static double m_cutFillGridInterval;
    static int m_cutFillGridLabelPrecision;
    static bool m_drawContours;
    static double m_bandWidth;
    static double m_halfBand;
    static double m_twoBands;
    static double m_threeBands;
    static double m_fourBands;

    TLLLayerSource *m_Adapter;
    int m_SceneIndex;
    // Reused from frame to frame; grows to the most points seen.
    std::vector<QPoint> m_ScreenPoints;

    double m_SavedFontSize = 0.0;
    double m_ChosenFontSize = 0.0;
    int m_LabelWidth = -1;
    int m_LabelHeight = -1;
    int m_LabelStartRow = 0;
    int m_CameraRow = 0;
    double m_SizeSlope = 1.0;
    bool m_RecomputeLabels = true;
    bool m_LabelsFit = false;
    float m_LastZoom = 0.0f;
    // No view has mode 3, so the first frame fits the labels.
    int m_LastViewMode = 3;
};

#endif
