#include "TNewFile.h"

#include "TGuidelineController.h"

namespace {

constexpr int GuidelockMode = 6;
constexpr int LastKind = 11;
// A kind that no name entry makes.
constexpr int UnnamedKind = 8;

} // namespace

TNewFile::TNewFile(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TNewFile::SetFileType(int kind, int subtype)
{
    m_Kind = kind;
    m_Subtype = subtype;
}

bool TNewFile::IsKindAllowed(int kind)
{
    if (kind < 0 || kind > LastKind || kind == UnnamedKind)
        return false;
    if (kind == GuidelineKind)
        return GetCurrentGuidanceMode() < GuidelockMode;
    return true;
}

void TNewFile::PopUpKeyboardIfEmpty()
{
    // The name entry comes with the window's content; without one there is no
    // keyboard to ask for.
}
