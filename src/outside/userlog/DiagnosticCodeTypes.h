#ifndef DIAGNOSTICCODETYPES_H
#define DIAGNOSTICCODETYPES_H

// The part of the console a diagnostic trouble code belongs to. Codes are known by
// number; the numbers are what the diagnostics screens and the service tools show.
enum EDiagnosticComponent : int
{
};

// How serious a diagnostic trouble code is, by number.
enum EDTCSeverity : int
{
};

#endif
