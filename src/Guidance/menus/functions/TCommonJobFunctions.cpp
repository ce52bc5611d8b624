#include "TCommonJobFunctions.h"

#include "TScreenNavigator.h"

namespace {

constexpr int HeadlandOptionsScreen = 33;

} // namespace

TCommonJobFunctions::TCommonJobFunctions(QObject *parent) : QObject(parent) {}

void TCommonJobFunctions::ShowHeadlandSettingsWindow()
{
    if (TWindow *window = TScreenNavigator::GetScreen(HeadlandOptionsScreen))
        window->ShowWindow(false);
}
