#include "ConsoleLayers.h"

// The test programs run the lower folders as the console does: with the higher folders'
// implementations handed down, whether or not a test makes the application.
namespace {

const bool HandedDown = (HandDownConsoleLayers(), true);

} // namespace
