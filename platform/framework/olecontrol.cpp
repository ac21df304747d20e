/*
 * Keeps one process-wide map from class id to factory, which registration swaps and creation looks
 * up, and derives a variant's type from the alternative it holds.
 */
#include "framework/olecontrol.h"

#include <map>
#include <utility>

VARTYPE COleVariant::vt() const
{
    // Indexed by alternative, so the order must match that of COleVariant's value.
    static constexpr VARTYPE kinds[] = {VT_EMPTY, VT_I4, VT_R8, VT_BSTR, VT_BOOL};
    return kinds[value.index()];
}

namespace {
std::map<std::string, OleControlFactory>& Registry()
{
    // Built on first use: controls register themselves during static initialisation.
    static std::map<std::string, OleControlFactory> registry;
    return registry;
}
} // namespace

OleControlFactory AfxRegisterControlClass(const std::string& clsid, OleControlFactory factory)
{
    return std::exchange(Registry()[clsid], std::move(factory));
}

std::unique_ptr<COleControl> AfxCreateControl(const std::string& clsid, win32layer::View* parent)
{
    auto it = Registry().find(clsid);
    // Putting back an empty factory makes the class id count as unregistered.
    if (it == Registry().end() || !it->second)
        return nullptr;
    return it->second(parent);
}
