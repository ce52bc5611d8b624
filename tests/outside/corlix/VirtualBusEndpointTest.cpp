#include "Virtual_bus.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace virtual_bus_endpoint_test {

using Corlix::Can::Endpoint;
using Corlix::Can::Frame;
using Corlix::Can::VirtualBus;

class Quiet : public Endpoint
{
public:
    void Receive(const Frame &) override {}
};

// A node destroyed while still plugged in, as another thread keeps sending: the bus must
// not put a frame into it while it goes, nor after (a frame put into its inbox after its
// end is a write into freed memory, which the address sanitizer reports).
TEST(VirtualBusEndpoint, OneDestroyedWithoutDetachingHearsNothingAsItGoes)
{
    VirtualBus &bus = VirtualBus::Get(QStringLiteral("endpoint-") + QUuid::createUuid().toString(QUuid::Id128));
    Quiet sender;
    bus.Attach(&sender);
    std::atomic<bool> stop {false};
    std::thread sending([&] {
        const quint8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const Frame frame = Frame::make(6, 0xFF00, 0xFF, 0x80, data, 8);
        while (!stop)
            bus.Send(&sender, frame);
    });
    for (int i = 0; i < 20000; ++i) {
        auto *node = new Quiet;
        bus.Attach(node);
        delete node;
    }
    stop = true;
    sending.join();
    bus.Detach(&sender);
}

} // namespace virtual_bus_endpoint_test
