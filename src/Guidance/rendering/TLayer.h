#ifndef TLAYER_H
#define TLAYER_H

#include <QMetaType>

// One kind of map content drawn into a map view. The layer type is also the draw order:
// the grid at the bottom, the flag points on top.
class TLayer
{
public:
    enum ELayerType : int
    {
        GridLayer = 0,
        PrescriptionLayer = 1,
        CoverageLayer = 2,
        ControlledTrafficLinesLayer = 3,
        FieldValueMapLayer = 5,
        InactiveBoundariesLayer = 6,
        ActiveRegionLayer = 7,
        ActiveBoundaryLayer = 8,
        RecordedBoundaryLayer = 9,
        HeadlandLayer = 11,
        ImplementLayer = 12,
        SecondImplementLayer = 13,
        LevellingPerimeterLayer = 14,
        LevellingSurveyPointsLayer = 15,
        LevellingCutFillLayer = 16,
        LevellingBenchmarkLayer = 17,
        LevellingImplementLayer = 18,
        ABLineLayer = 19,
        CurveLayer = 20,
        PivotLayer = 21,
        SwathInfoLayer = 22,
        ControlledTrafficLineNumbersLayer = 23,
        VehicleLayer = 24,
        SecondVehicleLayer = 25,
        FlagPointLayer = 26,
    };

    // The size of a table indexed by layer type.
    static constexpr int LayerTypeCount = 27;
};

Q_DECLARE_METATYPE(TLayer::ELayerType)

#endif
