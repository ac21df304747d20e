#include "core/handle_table.h"

#include <vector>

namespace {

using win32layer::HandleKind;

struct Slot {
    std::uint32_t generation = 1;
    HandleKind kind = HandleKind::Window;
    void* object = nullptr; // null while the slot is free
};

// A slot whose generation would pass this is retired rather than reused, so that no
// handle ever comes back.
constexpr std::uint32_t kLastGeneration = 0x7FFFFFFF;

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free; // freed slots, the last freed reused first
};

// Never destroyed: what the program still holds when it ends goes with the process, as
// on the original platform; destroying it after the application object would run Qt's
// destructors too late.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}

Slot* Live(HandleKind kind, UINT_PTR value)
{
    Table& table = TheTable();
    std::uint32_t index = win32layer::HandleSlot(value);
    if (index >= table.slots.size())
        return nullptr;
    Slot& slot = table.slots[index];
    if (!slot.object || slot.kind != kind || slot.generation != win32layer::HandleGeneration(value))
        return nullptr;
    return &slot;
}

} // namespace

namespace win32layer::handle_table {

UINT_PTR Add(HandleKind kind, void* object)
{
    Table& table = TheTable();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.kind = kind;
    slot.object = object;
    return (static_cast<UINT_PTR>(slot.generation) << 32) | index;
}

void* Find(HandleKind kind, UINT_PTR value)
{
    Slot* slot = Live(kind, value);
    return slot ? slot->object : nullptr;
}

void* Remove(HandleKind kind, UINT_PTR value)
{
    Slot* slot = Live(kind, value);
    if (!slot)
        return nullptr;
    void* object = slot->object;
    slot->object = nullptr;
    if (slot->generation < kLastGeneration) {
        ++slot->generation;
        TheTable().free.push_back(HandleSlot(value));
    }
    return object;
}

} // namespace win32layer::handle_table
