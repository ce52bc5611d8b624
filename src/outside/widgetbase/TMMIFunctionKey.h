#ifndef TMMIFUNCTIONKEY_H
#define TMMIFUNCTIONKEY_H

#include <QString>

// Second base of every class that owns hard-key functions: the hooks run when a hard key
// assigned to one of its functions is pressed, released, double-clicked or held. Each
// gets the function's module and function name; the base versions do nothing.
class TMMIFunctionKey
{
public:
    virtual ~TMMIFunctionKey() = default;

    virtual void OnMMIFunctionPress(const QString &module, const QString &function);
    virtual void OnMMIFunctionRelease(const QString &module, const QString &function);
    virtual void OnMMIFunctionDoubleClick(const QString &module, const QString &function);
    virtual void OnMMIFunctionDoubleClickTimeout(const QString &module, const QString &function);
    virtual void OnMMIFunctionHold(const QString &module, const QString &function);
    virtual void OnMMIFunctionHoldTimeout(const QString &module, const QString &function);
};

#endif
