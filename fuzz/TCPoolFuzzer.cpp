// The device description an implement uploads to the task controller, as the stack's
// client handling reads it before the pool may activate: every object it accepts is
// walked as the console's pool services walk it.

#include "ECU.h"
#include "FuzzSupport.h"
#include "Isoman_tc_clients.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Number(QByteArray &pool, quint32 value, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        pool.append(char((value >> (8 * byte)) & 0xFF));
}

void Text(QByteArray &pool, const QByteArray &text)
{
    pool.append(char(text.size()));
    pool.append(text);
}

// A sprayer's pool of one device, its device element, a boom with a rate and a width
// property, and a section.
std::vector<QByteArray> Seeds(const QString &)
{
    QByteArray pool("DVC");
    Number(pool, 0, 2);
    Text(pool, "Sprayer");
    Text(pool, "1.0");
    pool.append(QByteArray(8, char(0xFF)));
    Text(pool, "SN1");
    pool.append(QByteArray(7, char(0x01)));
    pool.append(QByteArray(7, char(0xFF)));
    const auto element = [&pool](int id, int type, const QByteArray &name, int number, int parent,
                                 std::vector<int> children) {
        pool.append("DET");
        Number(pool, quint32(id), 2);
        Number(pool, quint32(type), 1);
        Text(pool, name);
        Number(pool, quint32(number), 2);
        Number(pool, quint32(parent), 2);
        Number(pool, quint32(children.size()), 2);
        for (int child : children)
            Number(pool, quint32(child), 2);
    };
    element(1, 1, "Sprayer", 0, 0, {10});
    element(2, 2, "Boom", 1, 1, {11});
    element(3, 4, "Section", 2, 2, {});
    pool.append("DPT");
    Number(pool, 10, 2);
    Number(pool, 67, 2);
    Number(pool, 24000, 4);
    Text(pool, "Width");
    Number(pool, 0xFFFF, 2);
    pool.append("DPD");
    Number(pool, 11, 2);
    Number(pool, 1, 2);
    Number(pool, 1, 1);
    Number(pool, 1, 1);
    Text(pool, "Rate");
    Number(pool, 0xFFFF, 2);
    pool.append("DVP");
    Number(pool, 12, 2);
    Number(pool, 0, 4);
    Number(pool, 0x3F800000, 4);
    Number(pool, 1, 1);
    Text(pool, "l/ha");
    return {pool, pool.left(pool.indexOf("DPT"))};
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
    const QByteArray pool(reinterpret_cast<const char *>(data), int(size));
    std::unique_ptr<Implement_control::ECU> ecu(
        Isoman::TC::Client_handler::parse_pool(pool, QByteArray::fromHex("1F0000E000801EA0")));
    if (!ecu)
        return 0;
    FuzzSupport::Taken();
    for (int index = 0; index < ecu->get_num_tc_objects(); ++index) {
        const Implement_control::TC_obj_info *info = ecu->tc_info_by_index(index);
        FuzzSupport::Touch(double(info->object_id));
        if (const Implement_control::Device_element *element = ecu->get_element(info->object_id)) {
            FuzzSupport::Touch(element->designator);
            for (int child : element->child_object_ids) {
                if (const Implement_control::Process_data *process = ecu->get_process_data(child))
                    FuzzSupport::Touch(double(process->ddi));
                if (const Implement_control::Property *property = ecu->get_property(child))
                    FuzzSupport::Touch(double(property->value));
            }
            if (const Implement_control::TC_obj_info *parent = ecu->get_tc_info(element->parent_object_id))
                FuzzSupport::Touch(double(parent->object_type));
        }
    }
    return 0;
}
