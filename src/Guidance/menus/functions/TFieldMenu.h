/*
 * Declares the field menu, whose presses arrive through private slots and whose elements are
 * reached through stored ids. RefreshMenu is the one place that derives their state, and the
 * signal handlers lead back to it.
 */
#ifndef TFIELDMENU_H
#define TFIELDMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TBoundaryController;
class TCommonFieldFunctions;
class TProgressDialog;
class TTaskFunctions;

// The active field of the map canvas: select, create or unload a field, flag points, the
// boundary recording, and boundaries from a shapefile or from the coverage.
class TFieldMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TFieldMenu(TCanvas *canvas, TBoundaryController *boundaries, TCommonFieldFunctions *fieldFunctions,
               TTaskFunctions *taskFunctions, TAppFeatures *features, TAppUserLevels *userLevels);

    void RefreshMenu() override;

    // Null before the first boundary-from-coverage request.
    TProgressDialog *GetCoverageProgressDialog() const { return m_coverageProgressDialog; }

private slots:
    // The slots for element presses are looked up by name from strings in the constructor, so a
    // rename has to be made in both places.
    void OnBoundaryCompletePressed();
    void OnBoundaryRecordPressed();
    void OnBoundaryClearPressed();
    void OnBoundaryLoadFromShapefilePressed();
    void OnBoundaryOffsetPressed();
    void OnAddFlagPointPressed();
    void OnNewFieldPressed();
    void OnSelectFieldPressed();
    void OnSelectFieldTaskDataPressed();
    void OnTaskDataModeChanged();
    void OnCreateBoundaryFromCoverage();
    void OnUnloadFieldPressed();
    void OnBoundaryChanged();
    void OnBoundaryClearConfirmed();
    void OnBoundaryFromCoverageComplete(int num);

private:
    // Ids returned by AddRecipeElement, used as keys for GetElementState whenever an element is
    // changed.
    int m_boundaryCompleteId;
    int m_boundaryRecordId;
    int m_boundaryClearId;
    int m_boundaryShapefileId;
    int m_boundaryOffsetId;
    int m_flagPointId;
    int m_newFieldId;
    int m_newFieldTaskDataId;
    int m_selectFieldId;
    int m_boundaryFromCoverageId;
    int m_unloadFieldId;
    // Handed in by the creator and possibly null, so the slots check before use; this class does
    // not delete them.
    TBoundaryController *m_boundaryController;
    TCommonFieldFunctions *m_fieldFunctions;
    QObject *m_taskFunctions;
    // Made on the first coverage request and kept for later ones.
    TProgressDialog *m_coverageProgressDialog = nullptr;
};

#endif
