/*
 * Builds field folders on a test drive and reads their boundaries back through real shapefiles.
 * WriteField turns rings in local plane coordinates into a boundary set, saves it where ShapeFile
 * points and returns the folder, which ReadBack takes to load the same file. Both directions use
 * the one reference point that SetUp also gives to the GPS proxy, so the rings keep their place in
 * the plane.
 */
#ifndef BOUNDARYCONSOLE_H
#define BOUNDARYCONSOLE_H

#include "../central/ControllerConsole.h"

#include "BoundaryHelpers.h"
#include "TBoundaryController.h"
#include "TFieldBoundarySet.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"

#include <QDir>

#include <vector>

using TRing = std::vector<TWorldPoint>;

// A console whose internal drive holds client, farm and field folders with boundary
// shapefiles written by the console's own writer, and whose field frame has its GPS
// reference position.
class BoundaryConsole : public ControllerConsole
{
protected:
    static constexpr double ReferenceLatitude = 52.0;
    static constexpr double ReferenceLongitude = 5.0;

    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The proxy objects are temporaries over shared state, so whatever an earlier test left is
        // dropped before this reference is set.
        TGPSInfoProxy().Reset();
        TGPSReferenceData reference;
        reference.Latitude = ReferenceLatitude;
        reference.Longitude = ReferenceLongitude;
        reference.Height = 40.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    void TearDown() override
    {
        TGPSInfoProxy().Reset();
        ControllerConsole::TearDown();
    }

    static TGeographicPoint Reference() { return TGeographicPoint(ReferenceLatitude, ReferenceLongitude, 40.0); }

    // Four corners without repeating the first: Square(10, 20, 5) gives (10, 20), (15, 20), (15,
    // 25), (10, 25).
    static TRing Square(float x, float y, float size)
    {
        return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    }

    static TFieldBoundaryAttributes Attributes(int type, const QString &category = QString(), bool headland = false)
    {
        TFieldBoundaryAttributes attributes;
        attributes.m_RegionType = type;
        attributes.m_Category = category;
        attributes.m_ExclusionHeadland = headland;
        return attributes;
    }

    QString FieldFolder(const QString &client, const QString &farm, const QString &field) const
    {
        // Passing the three names in one arg() call keeps a "%1" inside a name from being replaced
        // in turn.
        return QDir::cleanPath(m_Drive.filePath(QStringLiteral("Clients/%1/%2/%3").arg(client, farm, field)));
    }

    static QString ShapeFile(const QString &fieldFolder)
    {
        return fieldFolder + "/" + TSystemSettings::BoundariesFolder + "/" + TSystemSettings::BoundariesFolder
            + TSystemSettings::ShpExtension;
    }

    // A field folder with the given boundaries in its shapefile.
    QString WriteField(const QString &client, const QString &farm, const QString &field,
                       const std::vector<std::pair<TRing, TFieldBoundaryAttributes>> &boundaries)
    {
        const QString folder = FieldFolder(client, farm, field);
        // Makes the client, farm and field levels as well, and succeeds if they exist already.
        QDir().mkpath(folder + "/" + TSystemSettings::BoundariesFolder);
        TFieldBoundarySet set;
        set.SetReferencePoint(Reference());
        for (const auto &boundary : boundaries)
            set.AddBoundaryFromRing(boundary.first, boundary.second);
        // An ASSERT cannot be used in a function that returns a value, so a failed save marks the
        // test and the folder is still returned.
        EXPECT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, ShapeFile(folder)));
        return folder;
    }

    TFieldBoundarySet ReadBack(const QString &fieldFolder) const
    {
        return BoundaryHelpers::LoadBoundaryShapeFile(ShapeFile(fieldFolder), Reference());
    }
};

#endif
