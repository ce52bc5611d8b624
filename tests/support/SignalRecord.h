#ifndef SIGNALRECORD_H
#define SIGNALRECORD_H

#include "TestSupport.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <memory>
#include <mutex>
#include <type_traits>

namespace TestSupport {

// The emissions of one signal with their arguments, as QSignalSpy keeps them, for a signal
// that another thread emits while the test's thread looks. QSignalSpy appends in the
// emitting thread without a lock: a count read meanwhile, or the spy's end, can meet its
// list half grown. Here each emission is added under a lock, into a store the connection
// holds too, so that an emission still under way when the record ends has somewhere to go.
class SignalRecord
{
public:
    using Arguments = QList<QVariant>;

    template <typename Sender, typename Class, typename... Args>
    SignalRecord(const Sender *sender, void (Class::*signal)(Args...))
        : m_Store(std::make_shared<Store>())
    {
        static_assert(std::is_base_of_v<Class, Sender>, "the signal is not one of the sender's");
        // No context object: the call is made in the emitting thread, as QSignalSpy's, and
        // the connection's copy of the store outlives a call still under way at the end.
        m_Connection = QObject::connect(sender, signal, [store = m_Store](Args... args) {
            store->Add(Arguments{Variant(args)...});
        });
    }
    ~SignalRecord() { QObject::disconnect(m_Connection); }
    SignalRecord(const SignalRecord &) = delete;
    SignalRecord &operator=(const SignalRecord &) = delete;

    bool isValid() const { return bool(m_Connection); }
    int count() const { return int(m_Store->Copy().size()); }
    int size() const { return count(); }
    bool isEmpty() const { return count() == 0; }
    // The arguments of emission i (a copy: the list may grow meanwhile).
    Arguments at(int i) const { return m_Store->Copy().at(i); }
    Arguments operator[](int i) const { return at(i); }
    Arguments first() const { return m_Store->Copy().first(); }
    Arguments last() const { return m_Store->Copy().last(); }
    Arguments takeFirst() { return m_Store->TakeFirst(); }
    void clear() { m_Store->Clear(); }
    // Every emission so far, for a test that goes through them all.
    QList<Arguments> Emissions() const { return m_Store->Copy(); }

    // As QSignalSpy::wait: true when one more emission than there were at the start
    // arrived within timeoutMs, the test's events running meanwhile.
    bool wait(int timeoutMs = 5000)
    {
        const int before = count();
        return WaitUntil([this, before] { return count() > before; }, timeoutMs);
    }

private:
    template <typename T>
    static QVariant Variant(const T &value)
    {
        // QSignalSpy records an argument of a type without a meta-type as an invalid value.
        if constexpr (QMetaTypeId2<std::decay_t<T>>::Defined)
            return QVariant::fromValue(value);
        else
            return QVariant();
    }

    class Store
    {
    public:
        void Add(Arguments arguments)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Emissions.append(std::move(arguments));
        }
        QList<Arguments> Copy() const
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_Emissions;
        }
        Arguments TakeFirst()
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_Emissions.takeFirst();
        }
        void Clear()
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Emissions.clear();
        }

    private:
        mutable std::mutex m_Mutex;
        QList<Arguments> m_Emissions;
    };

    std::shared_ptr<Store> m_Store;
    QMetaObject::Connection m_Connection;
};

} // namespace TestSupport

#endif // SIGNALRECORD_H
