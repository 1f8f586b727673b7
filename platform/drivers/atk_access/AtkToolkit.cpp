#include "platform/drivers/atk_access/AtkToolkit.h"

#include <map>
#include <string>
#include <utility>

namespace {

constexpr char TOOLKIT_NAME[] = "Tonquil";
constexpr char TOOLKIT_VERSION[] = "1.04";

AtkObject* g_pRoot = nullptr;

struct EVENT_HOOK {
    guint nSignal{0};
    gulong nHook{0};
};
std::map<guint, EVENT_HOOK> g_eventHooks;
guint g_nNextListener = 1;

std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>> g_keyListeners;
guint g_nNextKeyListener = 1;

AtkObject* GetRoot() { return g_pRoot; }
const gchar* GetToolkitName() { return TOOLKIT_NAME; }
const gchar* GetToolkitVersion() { return TOOLKIT_VERSION; }

// "Toolkit:Type:signal", as the bridge names what it listens to. The old form of window
// events ("window:activate") is refused, so the bridge listens to AtkWindow's signals,
// which our frames and dialogs emit.
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* pszEventType) {
    gchar** ppParts = g_strsplit(pszEventType, ":", 3);
    guint nListener = 0;
    if (g_strv_length(ppParts) == 3) {
        const GType type = g_type_from_name(ppParts[1]);
        if (type) {
            // A signal of an interface exists once its default vtable does.
            if (G_TYPE_IS_INTERFACE(type))
                g_type_default_interface_ref(type);
            else
                g_type_class_ref(type);
            const guint nSignal = g_signal_lookup(ppParts[2], type);
            if (nSignal) {
                nListener = g_nNextListener++;
                const gulong nHook =
                    g_signal_add_emission_hook(nSignal, 0, listener, g_strdup(pszEventType), g_free);
                g_eventHooks[nListener] = EVENT_HOOK{nSignal, nHook};
            }
        }
    }
    g_strfreev(ppParts);
    return nListener;
}

void RemoveGlobalEventListener(guint nListener) {
    auto it = g_eventHooks.find(nListener);
    if (it == g_eventHooks.end()) return;
    g_signal_remove_emission_hook(it->second.nSignal, it->second.nHook);
    g_eventHooks.erase(it);
}

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer pData) {
    const guint nListener = g_nNextKeyListener++;
    g_keyListeners[nListener] = {listener, pData};
    return nListener;
}

void RemoveKeyEventListener(guint nListener) { g_keyListeners.erase(nListener); }

} // namespace

void InstallAtkToolkit(AtkObject* pRoot) {
    g_pRoot = pRoot;
    // Kept for the life of the process, as ATK keeps the class.
    AtkUtilClass* pUtil = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    pUtil->get_root = GetRoot;
    pUtil->get_toolkit_name = GetToolkitName;
    pUtil->get_toolkit_version = GetToolkitVersion;
    pUtil->add_global_event_listener = AddGlobalEventListener;
    pUtil->remove_global_event_listener = RemoveGlobalEventListener;
    pUtil->add_key_event_listener = AddKeyEventListener;
    pUtil->remove_key_event_listener = RemoveKeyEventListener;
}

bool OfferKeyToListeners(AtkKeyEventStruct& event) {
    // A copy: a listener may remove itself while it runs.
    const auto listeners = g_keyListeners;
    bool bTaken = false;
    for (const auto& [nListener, listener] : listeners)
        bTaken = listener.first(&event, listener.second) != 0 || bTaken;
    return bTaken;
}
