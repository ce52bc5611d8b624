#ifndef MENUFRAMEWORKROLES_H
#define MENUFRAMEWORKROLES_H

class TKeyBrightness;
class TMMIFunctionManager;
class TMMIFunctionRegistry;
class TMMIManager;

// The roles the menu framework's objects, which the central controller holds without
// their headers, play for the cameras, the remote view and the virtual terminal, as the
// framework handed down says (TControllerMenus); each answers null for null.
TMMIFunctionRegistry *FunctionRegistryOf(TMMIFunctionManager *functions);
TKeyBrightness *KeyBrightnessOf(TMMIManager *keys);

#endif
