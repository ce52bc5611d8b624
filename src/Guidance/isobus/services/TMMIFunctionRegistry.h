#ifndef TMMIFUNCTIONREGISTRY_H
#define TMMIFUNCTIONREGISTRY_H

#include <QString>

class TMMIFunctionKey;

// The registry of the hard keys' functions as the terminal, the cameras and the remote
// view fill it; the menus' function manager implements it.
class TMMIFunctionRegistry
{
public:
    virtual ~TMMIFunctionRegistry() = default;

    // Adds the function to its module, or updates it when it is the owner's own or has
    // no owner; a function owned by another key object is refused (false).
    virtual bool AddFunction(const QString &module, const QString &function, const QString &text,
                             const QString &shortText, const QString &iconName, TMMIFunctionKey *owner, bool enabled,
                             bool selectable) = 0;
    virtual bool RemoveFunction(const QString &module, const QString &function) = 0;
    virtual bool SetFunctionText(const QString &module, const QString &function, const QString &text,
                                 const QString &shortText) = 0;
    // An empty function concerns every function of the module.
    virtual bool SetFunctionsEnabled(const QString &module, const QString &function, bool enabled) = 0;
};

#endif
