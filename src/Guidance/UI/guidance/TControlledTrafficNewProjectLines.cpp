#include "TControlledTrafficNewProjectLines.h"

TControlledTrafficNewProjectLines::TControlledTrafficNewProjectLines(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TControlledTrafficNewProjectLines::SetNameMode(int mode, const QString &name)
{
    m_NameMode = mode;
    m_Name = mode == GivenName ? name : QString();
}
