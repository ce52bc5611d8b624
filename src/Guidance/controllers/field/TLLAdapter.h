#ifndef TLLADAPTER_H
#define TLLADAPTER_H

#include <atomic>

// The console's side of the land-levelling plug-in: the one object through which the
// plug-in and the console meet.
class TLLAdapter
{
public:
    // The process-wide adapter, created on the first call.
    static TLLAdapter *Instance();

    // Whether the operator acknowledged the legal notice; the plug-in waits for it.
    void SetLegalAcknowledged(bool acknowledged);
    bool IsLegalAcknowledged() const;

private:
    TLLAdapter() = default;

    std::atomic<bool> m_LegalAcknowledged {false};
};

#endif
