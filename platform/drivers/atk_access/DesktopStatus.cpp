// The desktop's org.a11y.Status, read through libdbus opened at run time (the sound
// server's client library has it in the process already), on a private connection to
// the session bus that is closed again at once. The bus is found only where the session
// says it is (DBUS_SESSION_BUS_ADDRESS, or the user's runtime folder): never started.
#include "platform/drivers/atk_access/AccessWish.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char LIBDBUS[] = "libdbus-1.so.3";
constexpr int STATUS_TIMEOUT_MS = 250; // a bus that does not answer by then counts as off

// The header supplies the types through decltype, and nothing here links against the library. The
// pointers may be used only after Load has returned true; after a failure some of them are still
// null.
struct DBUS_CALLS {
    decltype(&::dbus_error_init) dbus_error_init{nullptr};
    decltype(&::dbus_error_free) dbus_error_free{nullptr};
    decltype(&::dbus_connection_open_private) dbus_connection_open_private{nullptr};
    decltype(&::dbus_connection_close) dbus_connection_close{nullptr};
    decltype(&::dbus_connection_unref) dbus_connection_unref{nullptr};
    decltype(&::dbus_bus_register) dbus_bus_register{nullptr};
    decltype(&::dbus_message_new_method_call) dbus_message_new_method_call{nullptr};
    decltype(&::dbus_message_append_args) dbus_message_append_args{nullptr};
    decltype(&::dbus_message_set_auto_start) dbus_message_set_auto_start{nullptr};
    decltype(&::dbus_connection_send_with_reply_and_block) dbus_connection_send_with_reply_and_block{nullptr};
    decltype(&::dbus_message_unref) dbus_message_unref{nullptr};
    decltype(&::dbus_message_iter_init) dbus_message_iter_init{nullptr};
    decltype(&::dbus_message_iter_get_arg_type) dbus_message_iter_get_arg_type{nullptr};
    decltype(&::dbus_message_iter_recurse) dbus_message_iter_recurse{nullptr};
    decltype(&::dbus_message_iter_get_basic) dbus_message_iter_get_basic{nullptr};
};

template <class T> bool Bind(void* pLibrary, T& pfn, const char* pszName) {
    // T is deduced from the field, so the looked-up address takes exactly the signature the header
    // declares.
    pfn = reinterpret_cast<T>(dlsym(pLibrary, pszName));
    return pfn != nullptr;
}

// Stops at the first function that is missing and then answers false. The library handle is not
// closed, since the pointers lead into it.
bool Load(DBUS_CALLS& d) {
    void* p = dlopen(LIBDBUS, RTLD_NOW | RTLD_LOCAL);
    if (!p) return false;
    return Bind(p, d.dbus_error_init, "dbus_error_init") && Bind(p, d.dbus_error_free, "dbus_error_free") &&
           Bind(p, d.dbus_connection_open_private, "dbus_connection_open_private") &&
           Bind(p, d.dbus_connection_close, "dbus_connection_close") &&
           Bind(p, d.dbus_connection_unref, "dbus_connection_unref") &&
           Bind(p, d.dbus_bus_register, "dbus_bus_register") &&
           Bind(p, d.dbus_message_new_method_call, "dbus_message_new_method_call") &&
           Bind(p, d.dbus_message_append_args, "dbus_message_append_args") &&
           Bind(p, d.dbus_message_set_auto_start, "dbus_message_set_auto_start") &&
           Bind(p, d.dbus_connection_send_with_reply_and_block,
                "dbus_connection_send_with_reply_and_block") &&
           Bind(p, d.dbus_message_unref, "dbus_message_unref") &&
           Bind(p, d.dbus_message_iter_init, "dbus_message_iter_init") &&
           Bind(p, d.dbus_message_iter_get_arg_type, "dbus_message_iter_get_arg_type") &&
           Bind(p, d.dbus_message_iter_recurse, "dbus_message_iter_recurse") &&
           Bind(p, d.dbus_message_iter_get_basic, "dbus_message_iter_get_basic");
}

std::string SessionBusAddress() {
    // A variable that is set but empty counts as unset.
    if (const char* pszAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS"); pszAddress && *pszAddress)
        return pszAddress;
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (!pszRuntime || !*pszRuntime) return {};
    const std::string strSocket = std::string(pszRuntime) + "/bus";
    struct stat info {};
    // The path must be an existing socket, not just any file. With XDG_RUNTIME_DIR at
    // /run/user/1000 the result is "unix:path=/run/user/1000/bus"; an empty result means there is
    // no bus to ask.
    if (stat(strSocket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + strSocket;
}

// The boolean in the variant of a Properties.Get reply.
bool ReplyIsTrue(const DBUS_CALLS& d, DBusMessage* pReply) {
    DBusMessageIter reply, variant;
    // The type is checked before each step down, first the variant and then the boolean in it,
    // because get_basic writes whatever type it finds without checking the target.
    if (!d.dbus_message_iter_init(pReply, &reply) ||
        d.dbus_message_iter_get_arg_type(&reply) != DBUS_TYPE_VARIANT)
        return false;
    d.dbus_message_iter_recurse(&reply, &variant);
    if (d.dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) return false;
    // D-Bus writes a dbus_bool_t, which is wider than a C++ bool, so the value needs a variable of
    // that type.
    dbus_bool_t bValue = FALSE;
    d.dbus_message_iter_get_basic(&variant, &bValue);
    return bValue != FALSE;
}

bool AskIsEnabled(const DBUS_CALLS& d, DBusConnection* pBus) {
    DBusError error;
    d.dbus_error_init(&error);
    // A connection opened by address has not yet said Hello to the bus, and the bus accepts no
    // other call before that.
    if (!d.dbus_bus_register(pBus, &error)) {
        d.dbus_error_free(&error);
        return false;
    }
    DBusMessage* pCall = d.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                        "org.freedesktop.DBus.Properties", "Get");
    if (!pCall) return false;
    const char* pszInterface = "org.a11y.Status";
    const char* pszProperty = "IsEnabled";
    // libdbus takes the address of each string pointer, not the pointer itself, and needs
    // DBUS_TYPE_INVALID to end the list.
    d.dbus_message_append_args(pCall, DBUS_TYPE_STRING, &pszInterface, DBUS_TYPE_STRING, &pszProperty,
                               DBUS_TYPE_INVALID);
    // Asking must not start the accessibility service: if nobody owns the name, the call fails and
    // the answer is false.
    d.dbus_message_set_auto_start(pCall, FALSE);
    DBusMessage* pReply = d.dbus_connection_send_with_reply_and_block(pBus, pCall, STATUS_TIMEOUT_MS, &error);
    d.dbus_message_unref(pCall);
    // The reply is null on an error or a timeout, and both count as off.
    const bool bEnabled = pReply && ReplyIsTrue(d, pReply);
    if (pReply) d.dbus_message_unref(pReply);
    // Needed when the call failed and filled the error in; it does nothing when the error is
    // unset.
    d.dbus_error_free(&error);
    return bEnabled;
}

} // namespace

bool DesktopWantsAccessibility() {
    const std::string strAddress = SessionBusAddress();
    DBUS_CALLS d;
    // The address is tested first, so without a session bus the library is not even opened.
    if (strAddress.empty() || !Load(d)) return false;
    DBusError error;
    d.dbus_error_init(&error);
    DBusConnection* pBus = d.dbus_connection_open_private(strAddress.c_str(), &error);
    // The text of the error is not used; a null connection says enough.
    d.dbus_error_free(&error);
    if (!pBus) return false;
    const bool bEnabled = AskIsEnabled(d, pBus);
    // libdbus requires a private connection to be closed before its last reference is dropped.
    d.dbus_connection_close(pBus);
    d.dbus_connection_unref(pBus);
    return bEnabled;
}
