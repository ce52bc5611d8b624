#include "TControlledTrafficManager.h"

#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TVerdaController.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace {

constexpr int NoLine = -1;
constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr int ProjectLinesMode = 5;

// Engage states in which the line guidance follows may not change: engaged, or the
// steering controller's own state.
bool IsSelectionLocked()
{
    const int state = TGuidanceInfoProxy().GetSteeringEngageState();
    return state == 1 || state == 3 || state == 4;
}

} // namespace

TControlledTrafficManager::TControlledTrafficManager()
    : TThreadedObject(QStringLiteral("TControlledTrafficManager"))
{
}

// No shapefile lines are read yet, so there is nothing to restore.
void TControlledTrafficManager::OnRestoreGuidanceShapefile()
{
}

void TControlledTrafficManager::Initialise()
{
}

void TControlledTrafficManager::Finalise()
{
}

void TControlledTrafficManager::SetLineCurveSwathWidth(float width)
{
    QWriteLocker locker(&m_LinesLock);
    m_LineCurves.SetSwathWidth(width);
}

void TControlledTrafficManager::SelectLine(int index)
{
    {
        QWriteLocker locker(&m_SelectionLock);
        const int selected = index == m_LockedLine ? NoLine : index;
        if (selected == m_SelectedLine)
            return;
        m_SelectedLine = selected;
    }
    emit LineSelectionChanged();
}

int TControlledTrafficManager::GetSelectedLineIndex() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_SelectedLine;
}

int TControlledTrafficManager::GetLockedLineIndex() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_LockedLine;
}

// Handing the locked line to the steering controller comes with the loaded lines: until
// a set is loaded there is no line to hand over.
void TControlledTrafficManager::LockToSelectedLine()
{
    if (IsSelectionLocked())
        return;
    {
        QWriteLocker locker(&m_SelectionLock);
        if (m_SelectedLine == NoLine)
            return;
        m_LockedLine = m_SelectedLine;
        m_SelectedLine = NoLine;
    }
    if (VerdaControllerPtr && ConfigManager && ConfigManager->GetParam(GuidanceModeParam).toInt() == ProjectLinesMode)
        VerdaControllerPtr->SetGuidanceSelectionAuto(true);
    emit LineSelectionChanged();
}

void TControlledTrafficManager::ResetShapefiles()
{
    {
        QWriteLocker locker(&m_LinesLock);
        m_LineCurves.Reset();
    }
    emit RenderableLinesChanged();
}

void TControlledTrafficManager::AddCurveToShapefile(const std::vector<TWorldPoint> &)
{
}

void TControlledTrafficManager::AddABLineToShapefile(const TSegment &)
{
}

void TControlledTrafficManager::ClearSelection()
{
    QWriteLocker locker(&m_SelectionLock);
    m_SelectedLine = NoLine;
}

bool TControlledTrafficManager::IsEnabled() const
{
    QReadLocker locker(&m_LinesLock);
    for (int piece = 0; piece < m_LineCurves.GetPieceCount(); ++piece) {
        if (!m_LineCurves.GetPiecePoints(piece).empty())
            return true;
    }
    return false;
}

// The manager keeps the lines as curves only, not the shapefile they came from, so there
// is no loaded line set to store under another name yet.
void TControlledTrafficManager::SaveLinesAs(const QString &)
{
}
