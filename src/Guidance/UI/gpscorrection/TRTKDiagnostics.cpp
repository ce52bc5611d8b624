#include "TRTKDiagnostics.h"

TRTKDiagnostics::TRTKDiagnostics(QWidget *parent) : TPopupWindow(parent)
{
}

void TRTKDiagnostics::ShowDiagnostics(const QString &sourceName)
{
    m_SourceName = sourceName;
    SetTitle(tr("%1 Diagnostics").arg(sourceName));
}
