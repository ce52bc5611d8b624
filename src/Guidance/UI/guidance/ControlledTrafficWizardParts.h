#pragma once

#include "SharedPixmapId.h"
#include "TTaskWindow.h"

#include <QPushButton>

namespace ControlledTrafficWizardParts {

// The list rows of files on the console's own drive.
constexpr SharedPixmapId LocalFileListColor = SharedPixmapId(26);
constexpr SharedPixmapId LocalFileListSelectedColor = SharedPixmapId(27);

// Each step of a lines wizard starts with Next, Back and Cancel shown and usable and OK hidden.
inline void ResetStepButtons(TTaskWindow *window, QPushButton *next, QPushButton *back)
{
    for (QPushButton *button : {next, back, window->GetCancelButton()}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    window->GetOkButton()->setVisible(false);
    window->GetOkButton()->setEnabled(true);
}

} // namespace ControlledTrafficWizardParts
