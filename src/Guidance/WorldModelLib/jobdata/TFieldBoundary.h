#ifndef TFIELDBOUNDARY_H
#define TFIELDBOUNDARY_H

#include "TGeographicPoint.h"
#include "TRect.h"
#include "TWorldPoint.h"

#include <QString>

#include <vector>

// How a boundary's region is handled during a job; any other value behaves as
// RegionTypeDisabled.
enum EBoundaryRegionType : int
{
    RegionTypeWork = 0,
    RegionTypeExcluded = 1,
    RegionTypeDisabled = 2,
    RegionTypeCategorized = 3
};

// The four attributes that travel with a boundary, in and out of a boundary set and as
// the columns of a boundary shapefile ("Type", "Name", "Headland", "Treatment").
struct TFieldBoundaryAttributes
{
    QString m_Category;
    QString m_Name;
    bool m_ExclusionHeadland = false;
    int m_RegionType = RegionTypeWork;
};

// One boundary of a field: its attributes, its ring in the job's local plane (closed
// from the last point back to the first) and the same ring as geographic points, point
// for point.
struct TFieldBoundary
{
    QString m_Category;
    QString m_Name;
    bool m_ExclusionHeadland = false;
    int m_RegionType = RegionTypeWork;
    std::vector<TWorldPoint> m_LocalRing;
    std::vector<TGeographicPoint> m_GeographicPoints;
    int m_Id = 0;
    float m_Area = 0.0f;
    TRect m_Bounds;
};

#endif
