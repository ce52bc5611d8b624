#include "TFieldController.h"

TFieldController::TFieldController() = default;
