#include "TThread.h"

#include "TThreadedObject.h"
#include "ThreadNaming.h"

TThread::TThread(TThreadedObject *object, const QString &name)
    : m_Object(object)
    , m_Name(name)
{
    if (m_Object)
        m_Object->moveToThread(this);
}

void TThread::run()
{
    // Named before any of the object's work, so everything it logs or registers is
    // already seen under this thread's name.
    NameCurrentThread(m_Name);

    if (m_Object) {
        emit m_Object->AboutToInitialize();
        m_Object->Initialise();
        emit m_Object->Initialized();
    }

    exec();

    if (m_Object) {
        emit m_Object->AboutToFinalize();
        m_Object->Finalise();
        emit m_Object->Finalized();
    }
}
