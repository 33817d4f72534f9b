#include "app/single_instance.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace app {
namespace {

// The same name for every start on the same directory by the same user.
std::string socketNameFor(const std::filesystem::path& directory) {
  struct stat st;
  if (::stat(directory.c_str(), &st) != 0) return {};
  return "dorvelinka-" + std::to_string(::getuid()) + "-" + std::to_string(st.st_dev) + "-" +
         std::to_string(st.st_ino);
}

GSocketAddress* addressFor(const std::string& name) {
  return g_unix_socket_address_new_with_type(name.c_str(), static_cast<gint>(name.size()),
                                             G_UNIX_SOCKET_ADDRESS_ABSTRACT);
}

// Connecting is the request; nothing is sent.
void askTheFirstToShowItself(const std::string& name) {
  GSocketAddress* address = addressFor(name);
  GSocketClient* client = g_socket_client_new();
  g_socket_client_set_timeout(client, 2);
  GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
  if (connection) {
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
  }
  g_object_unref(client);
  g_object_unref(address);
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& storeDirectory)
    : lock_(rt::StoreDirectoryLock::acquire(storeDirectory)), socketName_(socketNameFor(storeDirectory)) {
  if (!first() && !socketName_.empty()) askTheFirstToShowItself(socketName_);
}

SingleInstance::~SingleInstance() {
  if (service_) {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }
}

void SingleInstance::raiseOnRequest(GtkWindow* window) {
  if (lock_.state() != rt::StoreDirectoryLock::State::Held || socketName_.empty() || service_) return;
  GSocketAddress* address = addressFor(socketName_);
  service_ = g_socket_service_new();
  // Another user may hold the name already; the game then simply does not
  // come to the front on a second start.
  const gboolean listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                                           G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
  g_object_unref(address);
  if (!listening) {
    g_object_unref(service_);
    service_ = nullptr;
    return;
  }
  g_signal_connect(service_, "incoming", G_CALLBACK(onRequest), window);
  g_socket_service_start(service_);
}

gboolean SingleInstance::onRequest(GSocketService*, GSocketConnection* connection, GObject*, gpointer window) {
  GCredentials* peer = g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr);
  const bool sameUser = peer && g_credentials_get_unix_user(peer, nullptr) == ::getuid();
  if (peer) g_object_unref(peer);
  if (sameUser) gtk_window_present(GTK_WINDOW(window));
  return TRUE;
}

}  // namespace app
