/*
 * Shows and closes desktop notifications on non-browser builds by calling the freedesktop
 * notification service over the D-Bus session bus. Each call takes its own reference to the bus
 * connection and gives it back before returning. notify() waits for the service's reply to learn
 * the id that close() later needs, while close() sends without waiting. When there is no bus or
 * the call fails, notify() returns an empty result.
 */
#include "platform/services/DesktopNotifier.h"

#ifndef __EMSCRIPTEN__ // the browser build shows notifications through the page (BrowserNotifier.cpp)

#include <dbus/dbus.h>

#include <cstdlib>

namespace engine::desktop {
namespace {

// Serves as both the bus name and the interface name in the calls below.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The longest notify() blocks its caller while waiting for a reply.
constexpr int kTimeoutMs = 800;

// The session bus, or none. Without an address we do not try: libdbus would otherwise start a
// bus of its own through X11 auto-launch.
DBusConnection* sessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    // libdbus ends the process by default when a connection from dbus_bus_get is lost; this turns
    // that off. The caller owns one reference to the returned connection.
    if (bus) dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

bool appendHints(DBusMessageIter& args, bool urgent) {
    DBusMessageIter hints, entry, variant;
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints)) return false;
    const char* key = "urgency";
    const unsigned char level = urgent ? 1 : 0; // normal for high-priority channels, else low
    // The value must sit in a variant inside a dictionary entry to match {sv}, and the containers
    // close in the reverse order of opening.
    dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &level);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&hints, &entry);
    return dbus_message_iter_close_container(&args, &hints);
}

} // namespace

std::optional<std::uint32_t> notify(const std::string& title, const std::string& body, bool urgent) {
    DBusConnection* bus = sessionBus();
    if (!bus) return std::nullopt;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    std::optional<std::uint32_t> id;
    if (call) {
        const char* app = "Tumblefist";
        // Zero asks for a new notification instead of replacing one already shown.
        const dbus_uint32_t replaces = 0;
        const char* icon = "";
        const char* summary = title.c_str();
        const char* text = body.c_str();
        // Minus one leaves the display time to the service.
        const dbus_int32_t expire = -1;
        DBusMessageIter args, actions;
        dbus_message_iter_init_append(call, &args);
        // The order of these appends forms the signature the service expects, susssasa{sv}i, so
        // none may be moved. The actions array is opened and closed at once to send it empty.
        bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text) &&
                  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
                  dbus_message_iter_close_container(&args, &actions) && appendHints(args, urgent) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
        if (ok) {
            DBusError error;
            dbus_error_init(&error);
            DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kTimeoutMs, &error);
            dbus_uint32_t serviceId = 0;
            // A missing reply, or one that doesn't hold an unsigned 32-bit id, leaves the result
            // empty.
            if (reply &&
                dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &serviceId, DBUS_TYPE_INVALID))
                id = serviceId;
            if (reply) dbus_message_unref(reply);
            dbus_error_free(&error);
        }
        dbus_message_unref(call);
    }
    // Only the reference is released; the connection is shared within the process and must not be
    // closed here.
    dbus_connection_unref(bus);
    return id;
}

void close(std::uint32_t serviceId) {
    DBusConnection* bus = sessionBus();
    if (!bus) return;
    if (DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification")) {
        const dbus_uint32_t id = serviceId;
        dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(bus, call, nullptr);
        // Writes the queued message out now, since nothing here runs a loop that would send it
        // later.
        dbus_connection_flush(bus);
        dbus_message_unref(call);
    }
    dbus_connection_unref(bus);
}

// Nothing to ask for here: notify() calls the service without a permission step.
void askPermission() {}

} // namespace engine::desktop

#endif
