/*
 * Prints diagnostics for the one selector set in the state record, and reads swath and track from
 * that record while its reference is valid.
 */
#include "TSable4Engine.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

void TSable4Engine::Diagnostic(int selector, const char *format, ...) const
{
    if (m_S.diagnostic != selector)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

int TSable4Engine::GetGeneratedSwath() const
{
    return m_S.referenceValid ? m_S.gID : 0;
}

double TSable4Engine::GetCurrentTrack() const
{
    return m_S.referenceValid ? m_S.cTrack : 0.0;
}
