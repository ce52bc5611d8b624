#include "TLLAdapter.h"

TLLAdapter *TLLAdapter::Instance()
{
    // Never deleted: the plug-in may ask until the process ends.
    static TLLAdapter *const instance = new TLLAdapter;
    return instance;
}

void TLLAdapter::SetLegalAcknowledged(bool acknowledged)
{
    m_LegalAcknowledged = acknowledged;
}

bool TLLAdapter::IsLegalAcknowledged() const
{
    return m_LegalAcknowledged;
}
