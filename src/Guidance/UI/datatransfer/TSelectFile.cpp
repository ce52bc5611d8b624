#include "TSelectFile.h"

#include "TBoundaryController.h"
#include "TGuidelineController.h"

namespace {

// Guidelines are kept as files up to project lines; guide-lock keeps none.
constexpr int LastGuidelineFileMode = 5;

} // namespace

TSelectFile::TSelectFile(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TSelectFile::SetFileType(int kind)
{
    m_Kind = kind;
    SetTitle(kind == FieldKind ? tr("Select Field") : kind == JobKind ? tr("Select Job") : QString());
}

bool TSelectFile::IsKindAllowed(int kind)
{
    switch (kind) {
    case JobKind:
    case BoundaryShapefileKind:
    case FieldKind:
        return true;
    case GuidelineKind:
        return GetCurrentGuidanceMode() <= LastGuidelineFileMode;
    default:
        return false;
    }
}

void TSelectFile::OnSelectFieldByGPS()
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->FindNearbyField(this, "OnNearbyFieldFound");
}

void TSelectFile::OnNearbyFieldFound(NearbyFieldData field)
{
    // A search asked without confirmation counts once: the flag is set again.
    m_FoundByGPS = field;
    m_ConfirmFieldByGPS = true;
}

void TSelectFile::OnOk()
{
    m_ConfirmFieldByGPS = true;
    TTaskWindow::OnOk();
}

void TSelectFile::OnCancel()
{
    m_ConfirmFieldByGPS = true;
    TTaskWindow::OnCancel();
}
