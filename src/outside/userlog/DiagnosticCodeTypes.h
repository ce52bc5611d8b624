#ifndef DIAGNOSTICCODETYPES_H
#define DIAGNOSTICCODETYPES_H

// The part of the console a diagnostic trouble code belongs to. Codes are known by
// number; the numbers are what the diagnostics screens and the service tools show.
enum EDiagnosticComponent : int
{
    DiagnosticConsole = 0,
    DiagnosticGPS = 1,
    DiagnosticSteering = 2,
    DiagnosticImplement = 3,
    DiagnosticComms = 4,
    // Values that only the diagnostic log records.
    DiagnosticEnvironment = 5,
};

// What a diagnostic address names within its component: a live value or an event.
enum EDiagnosticType : int
{
    DiagnosticValue = 0,
    DiagnosticEvent = 1,
};

// How serious a diagnostic trouble code is, by number.
enum EDTCSeverity : int
{
};

#endif
