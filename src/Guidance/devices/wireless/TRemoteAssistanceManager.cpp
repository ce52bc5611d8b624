#include "TRemoteAssistanceManager.h"

TRemoteAssistanceManager::TRemoteAssistanceManager() = default;
