// The object pool a working set uploads to the virtual terminal (or that the terminal
// loads again from the internal drive), as the terminal parses it at End of Object
// Pool: a pool it accepts is drawn as the terminal would show it.

#include "FuzzSupport.h"
#include "Iso_vt_painter.h"
#include "Iso_vt_pool.h"
#include "VtPoolSample.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray pool = VtPoolSample::Pool();
    return {pool, pool.left(pool.size() / 2)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start();
    FuzzSupport::WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Iso::VT;
    Object_pool pool;
    const Pool_error error = pool.add(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    FuzzSupport::Touch(double(error.object));
    if (!error.ok())
        return 0;
    FuzzSupport::Taken();
    const Object *workingSet = pool.working_set();
    const quint16 mask = quint16(workingSet->at(A::WsActiveMask));
    Painter painter(pool);
    QVector<Hit_area> areas;
    FuzzSupport::Touch(double(painter.mask(mask, 200, &areas).width()));
    if (const Object *shown = pool.find(mask))
        FuzzSupport::Touch(double(painter.soft_keys(quint16(shown->at(A::MaskSoftKeys)), QSize(60, 32), 2, 6, &areas)
                                      .height()));
    FuzzSupport::Touch(double(painter.designator(QSize(60, 32)).width()));
    FuzzSupport::Touch(double(areas.size()));
    return 0;
}
