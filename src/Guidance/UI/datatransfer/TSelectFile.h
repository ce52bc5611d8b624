#ifndef TSELECTFILE_H
#define TSELECTFILE_H

#include "TFieldFinder.h"
#include "TTaskWindow.h"

// The file chooser: the operator picks a job, a guideline of the current guidance
// mode, a boundary shapefile or a field. OK and Cancel end the choice.
class TSelectFile : public TTaskWindow
{
    Q_OBJECT

public:
    enum EKind
    {
        JobKind = 0,
        GuidelineKind = 1,
        BoundaryShapefileKind = 9,
        FieldKind = 11,
    };

    explicit TSelectFile(QWidget *parent);

    // The list of the files to choose from is not built yet: the window is not offered,
    // and the elements that would open it are greyed.
    bool IsOffered() const override { return false; }

    void SetFileType(int kind);
    int GetFileType() const { return m_Kind; }
    // Whether the kind can be chosen now: guidelines only in the modes that keep them.
    static bool IsKindAllowed(int kind);

    // While set, a field found by position is offered for confirmation; cleared, it is
    // taken at once. Set again at construction, on OK and on Cancel.
    bool m_ConfirmFieldByGPS = true;
    // The answer of the last search by position.
    const NearbyFieldData &GetFieldFoundByGPS() const { return m_FoundByGPS; }

public slots:
    // Looks for the field at the vehicle's position.
    void OnSelectFieldByGPS();
    void OnOk() override;
    void OnCancel() override;

private slots:
    void OnNearbyFieldFound(NearbyFieldData field);

private:
    int m_Kind = JobKind;
    NearbyFieldData m_FoundByGPS;
};

#endif
