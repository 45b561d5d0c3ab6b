// A minimal X11 session manager (XSMP, through libSM) that logs one client out, as a desktop
// session does at log-off. The lifecycle check starts it, gives the program the address it
// prints, and drives it line by line:
//
//   out: SESSION_MANAGER local/host:/tmp/.ICE-unix/123    the address for the program
//   out: registered                                       the program joined the session
//   out: checkpoint 1                                     it answered the first save request
//   in:  logout
//   out: save-yourself-done 1                             it agreed to the end (0: it objected)
//   out: die                                              the end has been announced
//   out: property RestartStyleHint 3                      what it asked for the next session
//   out: closed                                           it left the session
//
// Any client is let in without authentication; only the local socket is handed out.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Null until a client has registered; main ignores a logout that comes before that.
SmsConn gClient = nullptr;
bool gClientClosed = false;
// The latest value of each property the client has set and not deleted, kept until the connection
// closes and then printed in order of name.
std::map<std::string, std::string> gProperties;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Output to a pipe is buffered in blocks; without the flush the check would wait for a line that
  // is still held here.
  std::fflush(stdout);
}

Bool LetAnyHostIn(char* /*hostName*/) { return True; }

std::string ValueText(const SmProp& property) {
  if (property.num_vals < 1) return {};
  const SmPropValue& value = property.vals[0];
  // A CARD8 property is a single byte holding a number: the byte 3 becomes the text "3", not the
  // control character with code 3.
  if (std::strcmp(property.type, SmCARD8) == 0) {
    return std::to_string(*static_cast<unsigned char*>(value.value));
  }
  // The value comes with a length and need not end in a null character, so the length decides
  // where the text stops.
  return std::string(static_cast<char*>(value.value), static_cast<std::size_t>(value.length));
}

Status RegisterClient(SmsConn client, SmPointer, char* previousId) {
  // The callback owns this string. It may be null, which free accepts; a client that names an
  // earlier ID is given a new one all the same.
  std::free(previousId);
  char* id = SmsGenerateClientID(client);
  const Status status = SmsRegisterClientReply(client, id);
  std::free(id);
  gClient = client;
  Say("registered");
  // A new client's first save request: a checkpoint, no shutdown, no interaction.
  SmsSaveYourself(client, SmSaveLocal, False, SmInteractStyleNone, False);
  return status;
}

// Granted at once: clients must interact one at a time, but with a single client there is no queue
// to keep.
void GrantInteraction(SmsConn client, SmPointer, int /*dialogType*/) { SmsInteract(client); }

// Only reports the user's choice. Whether the logout goes on is decided by the success flag that
// reaches SaveYourselfDone.
void InteractionDone(SmsConn, SmPointer, Bool cancelShutdown) {
  Say(std::string("interaction-done ") + (cancelShutdown ? "cancel" : "go-on"));
}

void SaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { Say("save-request"); }

// Phase 2 is for clients that must wait until the others have saved; a lone client can go ahead at
// once.
void Phase2Request(SmsConn client, SmPointer) { SmsSaveYourselfPhase2(client); }

// Tells the answer to the first checkpoint from the answer to a logout. It stays set after a
// refusal, so later answers count as answers to a logout too.
bool gLoggingOut = false;

void SaveYourselfDone(SmsConn client, SmPointer, Bool success) {
  if (!gLoggingOut) {
    // Ends the checkpoint, so that the client carries on as normal.
    SmsSaveComplete(client);
    Say("checkpoint " + std::to_string(success ? 1 : 0));
    return;
  }
  Say(std::string("save-yourself-done ") + (success ? "1" : "0"));
  if (success) {
    SmsDie(client);
    Say("die");
  } else {
    // The client keeps running and stays connected, and main goes on reading commands, so another
    // logout can follow.
    SmsShutdownCancelled(client);
  }
}

void CloseConnection(SmsConn client, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  // Printed before "closed", so a reader that stops at that line has already seen every property.
  for (const auto& [name, value] : gProperties) Say("property " + name + " " + value);
  // Fetched first, because SmsCleanUp frees the client object it is read from.
  IceConn connection = SmsGetIceConnection(client);
  SmsCleanUp(client);
  // Without this, IceCloseConnection may first negotiate the shutdown with the other side instead
  // of closing straight away.
  IceSetShutdownNegotiation(connection, False);
  IceCloseConnection(connection);
  gClientClosed = true;
  Say("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
  for (int i = 0; i < count; ++i) {
    // The text is copied into the map before the property is freed; the callback owns the
    // properties and the array that holds them.
    gProperties[properties[i]->name] = ValueText(*properties[i]);
    SmFreeProperty(properties[i]);
  }
  std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) {
    gProperties.erase(names[i]);
    std::free(names[i]);
  }
  std::free(names);
}

void GetProperties(SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); }

Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  callbacks->register_client.callback = RegisterClient;
  callbacks->interact_request.callback = GrantInteraction;
  callbacks->interact_done.callback = InteractionDone;
  callbacks->save_yourself_request.callback = SaveRequest;
  callbacks->save_yourself_phase2_request.callback = Phase2Request;
  callbacks->save_yourself_done.callback = SaveYourselfDone;
  callbacks->close_connection.callback = CloseConnection;
  callbacks->set_properties.callback = SetProperties;
  callbacks->delete_properties.callback = DeleteProperties;
  callbacks->get_properties.callback = GetProperties;
  // Any nonzero status accepts the connection.
  return 1;
}

// The local socket's address alone, out of every transport ICE listens on.
std::string LocalAddress(int count, IceListenObj* listeners) {
  for (int i = 0; i < count; ++i) {
    char* address = IceGetListenConnectionString(listeners[i]);
    // Copied, as the string from ICE has to be freed here.
    std::string text = address;
    std::free(address);
    // A prefix test: "local/host:/tmp/.ICE-unix/123" passes, an address that begins with "tcp/"
    // does not.
    if (text.rfind("local/", 0) == 0) return text;
  }
  return {};
}

}  // namespace

int main() {
  char error[256] = "";
  if (!SmsInitialize("rsq-tests", "1.0", NewClient, nullptr, LetAnyHostIn, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 1;
  }
  int listenerCount = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 1;
  }
  for (int i = 0; i < listenerCount; ++i) IceSetHostBasedAuthProc(listeners[i], LetAnyHostIn);
  const std::string address = LocalAddress(listenerCount, listeners);
  if (address.empty()) {
    std::fprintf(stderr, "no local socket to listen on\n");
    return 1;
  }
  // Printed only once the sockets are listening, so the program can connect as soon as the line is
  // read.
  Say("SESSION_MANAGER " + address);

  std::vector<IceConn> connections;
  while (!gClientClosed) {
    // Rebuilt in each round, as connections come and go: standard input at index 0, then the
    // listeners, then the connections open at this moment.
    std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
    for (int i = 0; i < listenerCount; ++i) {
      watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    }
    for (IceConn connection : connections) {
      watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) return 1;

    if (watched[0].revents != 0) {
      char line[64] = "";
      // End of input ends the loop, so the manager does not outlive the check that started it.
      if (std::fgets(line, sizeof line, stdin) == nullptr) break;
      if (gClient != nullptr && std::strncmp(line, "logout", 6) == 0) {
        // Set before the request goes out, so that SaveYourselfDone takes the answer for a logout
        // and not for a checkpoint.
        gLoggingOut = true;
        // A shutdown with any interaction allowed: the client may ask the user and may object.
        SmsSaveYourself(gClient, SmSaveBoth, True, SmInteractStyleAny, False);
      }
    }
    for (int i = 0; i < listenerCount; ++i) {
      if (watched[static_cast<std::size_t>(1 + i)].revents == 0) continue;
      IceAcceptStatus status;
      IceConn connection = IceAcceptConnection(listeners[i], &status);
      if (connection == nullptr) continue;
      // An accepted connection is still pending; the handshake runs only while its messages are
      // processed, and one that fails it is not kept.
      while (IceConnectionStatus(connection) == IceConnectPending) {
        IceProcessMessages(connection, nullptr, nullptr);
      }
      if (IceConnectionStatus(connection) == IceConnectAccepted) connections.push_back(connection);
    }
    const std::size_t first = 1 + static_cast<std::size_t>(listenerCount);
    const std::vector<IceConn> current = connections;
    // CloseConnection runs inside IceProcessMessages, so the flag can change in the middle of this
    // loop and must be checked at each step.
    for (std::size_t i = 0; i < current.size() && !gClientClosed; ++i) {
      if (watched[first + i].revents == 0) continue;
      if (IceProcessMessages(current[i], nullptr, nullptr) != IceProcessMessagesSuccess) {
        std::erase(connections, current[i]);
      }
    }
  }
  IceFreeListenObjs(listenerCount, listeners);
  return 0;
}
