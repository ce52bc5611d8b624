#pragma once

#include "ScreenGlobals.h"
#include "SharedPixmapId.h"
#include "TTaskWindow.h"
#include "TWizardWindow.h"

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

// A wizard's file list fills its content from below the instruction text down to the
// control buttons.
inline void PlaceFileList(TWizardWindow *wizard, QWidget *list)
{
    QWidget *content = wizard->GetContentWidget();
    const QPoint textEnd = content->mapFrom(wizard, wizard->GetInstructionTextEndPosition());
    list->setGeometry(QRect(content->mapTo(wizard, QPoint(0, textEnd.y())),
                            QSize(content->width(), qMax(0, content->height() - TASK_WINDOW_CONTROLS_HEIGHT - textEnd.y()))));
    list->setContentsMargins(BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA, BUTTON_BLANK_AREA);
}

} // namespace ControlledTrafficWizardParts
