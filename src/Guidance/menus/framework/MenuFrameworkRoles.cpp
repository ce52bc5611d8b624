/*
 * Implicit upcasts that need both full class definitions; null stays null.
 */
#include "MenuFrameworkRoles.h"

#include "TMMIFunctionManager.h"
#include "TMMIManager.h"

TMMIFunctionRegistry *FunctionRegistryOf(TMMIFunctionManager *functions)
{
    return functions;
}

TKeyBrightness *KeyBrightnessOf(TMMIManager *keys)
{
    return keys;
}
