/*
 * Searches the client, farm and field folders of the internal drive and reports one field through
 * Finished. Each field's boundaries go into a fresh set, which is first asked whether it encloses
 * the position and, if not, how far its nearest edge is. An enclosing field ends the search at
 * once; otherwise the closest one found so far is kept.
 */
#include "TFieldFinder.h"

#include "BoundaryHelpers.h"
#include "TFieldBoundarySet.h"
#include "TGPSInfoProxy.h"
#include "TSystemSettings.h"

#include <QDir>

namespace {

QStringList SubFolders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TFieldFinder::FindNearbyField()
{
    NearbyFieldData result;
    // Starting from the radius lets the one comparison below also reject fields that are too far.
    // With a radius of 100, fields at 120, 60 and 80 leave the one at 60; with only the first,
    // kind stays NoField.
    result.distance = MAX_REFERENCE_POINT_LENGTH;
    const TWorldPoint position = TGPSInfoProxy().GetPosition();
    const QString base = TSystemSettings::GetInternalDrivePath() + TSystemSettings::ClientsFolder + "/";
    if (!QFileInfo(base).isDir()) {
        emit Finished(result);
        return;
    }
    bool enclosed = false;
    for (const QString &client : SubFolders(base)) {
        const QString clientPath = base + client + "/";
        for (const QString &farm : SubFolders(clientPath)) {
            const QString farmPath = clientPath + farm + "/";
            for (const QString &field : SubFolders(farmPath)) {
                TFieldBoundarySet set;
                BoundaryHelpers::LoadBoundariesFromShapeFiles(set, farmPath + field,
                                                              TGPSInfoProxy().GetReferencePosition());
                if (set.IsPointInAnyBoundary(position)) {
                    result = {NearbyFieldData::EnclosingField, 0.0f, client, farm, field};
                    enclosed = true;
                    break;
                }
                const float distance = set.DistanceToNearestEdge(position);
                if (result.distance > distance)
                    result = {NearbyFieldData::NearestField, distance, client, farm, field};
            }
            if (enclosed)
                break;
        }
        if (enclosed)
            break;
    }
    emit Finished(result);
}
