// The one table behind every handle the layer hands out (windows, drops, device
// contexts, fonts, brushes, icons, menus, modules, accelerator tables). A handle is a slot's index and the slot's
// generation, which moves on each time the slot is freed: a handle whose object is gone
// never finds the object that took its slot, as an address could find the object that
// took its memory. Each slot also knows its kind, so a handle of one kind given for
// another (an icon to DeleteObject) finds nothing. Plain C++; platform code only.
#pragma once

#include "win32/wintypes.h"

#include <cstdint>
#include <memory>

namespace win32layer {

enum class HandleKind : std::uint8_t { Window, Drop, DeviceContext, Font, Brush, Icon, Menu, Module, Accelerators };

// A handle's value: the generation in the high half, from 1 and below 2^31, so that no
// handle is null or negative (HWND_TOPMOST and the like); the slot's index in the low half.
static_assert(sizeof(UINT_PTR) == 8, "a handle holds a 32-bit index and a 32-bit generation");
constexpr std::uint32_t HandleSlot(UINT_PTR value) { return static_cast<std::uint32_t>(value); }
constexpr std::uint32_t HandleGeneration(UINT_PTR value) { return static_cast<std::uint32_t>(value >> 32); }

namespace handle_table {
// The table holds the objects; a slot's object is handed back when the slot is freed.
UINT_PTR Add(HandleKind kind, void* object);
void* Find(HandleKind kind, UINT_PTR value);
void* Remove(HandleKind kind, UINT_PTR value);
} // namespace handle_table

// Typed access. Each object type names its handle type and kind:
//     struct Window { using Handle = HWND; static constexpr HandleKind kKind = HandleKind::Window; ... };
template <class Object>
typename Object::Handle AddHandle(std::unique_ptr<Object> object)
{
    return reinterpret_cast<typename Object::Handle>(handle_table::Add(Object::kKind, object.release()));
}

// The object behind a handle, or nullptr for a null, stale or foreign handle.
template <class Object>
Object* Lookup(const void* handle)
{
    return static_cast<Object*>(handle_table::Find(Object::kKind, reinterpret_cast<UINT_PTR>(handle)));
}

// Frees the handle; its object comes back (nullptr if the handle found none).
template <class Object>
std::unique_ptr<Object> RemoveHandle(const void* handle)
{
    return std::unique_ptr<Object>(
        static_cast<Object*>(handle_table::Remove(Object::kKind, reinterpret_cast<UINT_PTR>(handle))));
}

} // namespace win32layer
