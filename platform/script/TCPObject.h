// TCPObject: the scripts' TCP connection over non-blocking BSD sockets.
//
// Received bytes are split into lines for the script callback onLine, or, while
// a dump runs, handed to the dump's sink. Outgoing bytes pass an optional send
// cipher once, as they enter the send queue, which the socket drains as it
// takes them; a file send hands a source's bytes to the queue in steps. The
// game loop drives everything: processAll once per pass (accepting,
// connecting, receiving, draining) and pumpFileSends once per frame. Nothing
// blocks except the name lookup of connect.
//
// Script callbacks, found through the object's name (a TCPObject named AILink
// calls AILink::onLine before TCPObject::onLine): onConnectRequest(address,
// tag), onDNSResolved, onDNSFailed,
// onConnected, onConnectFailed, onDisconnect, onLine(line), onDumpProcess
// (remaining), onDumpDone, onDumpFailed, onSendFileData(file, taken, remaining
// before, size), onSendFileFinished(file), onSendFileCancelled(file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ScriptObject.h"
#include "platform/script/SimObject.h"
#include "platform/script/StreamCipher.h"

class TCPObject : public SimObject {
  DECLARE_CONSOLE_CLASS(TCPObject, SimObject)

 public:
  // Where dumped bytes go; made by the file transfer of the game's scripts.
  class DumpSink {
   public:
    virtual ~DumpSink() = default;
    virtual void write(const uint8_t* bytes, size_t length) = 0;
    // Called once the last byte arrived; false when the dump cannot be completed
    // (damaged compressed data).
    virtual bool finish() = 0;
  };
  // The bytes a file send hands out; they may change or go while it runs.
  class SendSource {
   public:
    virtual ~SendSource() = default;
    // Null when the source is gone.
    virtual const uint8_t* data() const = 0;
    virtual uint32_t size() const = 0;
    // The id text of the script object sent, for the callbacks.
    virtual std::string id() const = 0;
  };

  // DNSFailed and ConnectFailed are outcomes of connect that processAll
  // reports (and then the object is Disconnected).
  enum class State_e : uint8_t {
    Disconnected,
    DNSFailed,
    ConnectFailed,
    Connecting,
    Connected,
    Listening
  };

  // Limits on what a peer or a script can make the object hold.
  static constexpr size_t kMaxLineLength = 64 * 1024;
  static constexpr size_t kMaxQueuedBytes = 8 * 1024 * 1024;
  static constexpr uint32_t kFileSendStep = 32768;
  static constexpr size_t kMaxReceivePerPass = 1024 * 1024;

  TCPObject() = default;
  ~TCPObject() override;
  static void initPersistFields() { SimObject::initPersistFields(); }
  bool onAdd() override;
  void onRemove() override;

  // --- Connections ---------------------------------------------------------
  // Listens on the port at the address of $pref::Net::BindAddress (every
  // interface when it is empty). False when the socket cannot be set up.
  bool listen(uint16_t port);
  // "host:port" or "IP:a.b.c.d:port". The name is looked up now; the outcome
  // reaches the callbacks during processAll.
  void connect(const char* address);
  // Closes the connection (an active file send is cancelled first).
  void disconnect();
  // Takes over a connection that a listening object offered with
  // onConnectRequest (the listener itself may take it, and then stops
  // listening); false for any other tag.
  bool attachSocket(int32_t tag);
  State_e getState() const { return m_state; }
  int32_t getSocketTag() const { return m_socket; }
  // The local port of a listening or connected socket (0 when none).
  uint16_t getPort() const { return m_port; }

  // --- Sending -------------------------------------------------------------
  // Enciphers the bytes and queues them; the socket takes what it can at once.
  // False (nothing queued) when the queue would pass its limit.
  bool queueBytes(const void* bytes, size_t length);
  size_t getQueuedBytes() const { return m_queue.size(); }
  // Replaces the cipher of the direction; true when a cipher was made (only
  // for its id), else that direction is plain from now on.
  bool setSendCipher(int32_t cipherId, std::string_view key);
  bool setReceiveCipher(int32_t cipherId, std::string_view key);

  // --- File send and dumps -------------------------------------------------
  // Starts sending the source from the offset and runs one step; false when
  // the offset is not below the source's size.
  bool sendFile(std::unique_ptr<SendSource> source, uint32_t offset);
  bool isSendingFile() const { return m_fileSource != nullptr; }
  uint32_t getFileSendOffset() const { return m_fileOffset; }
  // Routes the next `length` received bytes into the sink.
  void setDump(std::unique_ptr<DumpSink> sink, uint32_t length);
  void clearDump();
  uint32_t getDumpRemaining() const { return m_dumpRemaining; }

  // --- Driven by the game loop ---------------------------------------------
  // Accepts, completes connects, receives and drains every TCP object.
  static void processAll();
  // One file-send step of every TCP object that is sending a file.
  static void pumpFileSends();
  // The received bytes as the socket would hand them over (exposed for the
  // loop and for tests of the receive logic).
  void processReceived(uint8_t* bytes, size_t length);

 protected:
  // Hooks of derived protocols: the connection was made (before onConnected),
  // and a received line (the default hands it to onLine).
  virtual void onConnectionMade() {}
  virtual void handleLine(const std::string& line);

 private:
  struct Segment_s {
    size_t length;
    bool file;  // bytes of the running file send
  };

  void process();
  void receive();
  void closeSocket();
  // The peer closed, or the connection failed while connected.
  void handlePeerClosed();
  // Drops a connection whose peer broke the protocol's limits.
  void failConnection();
  void acceptPending();
  void checkConnect();
  void cancelFileSend();
  void fileSendStep();
  // Offers the queue to the socket; file bytes it takes count in m_fileBytesFlushed.
  void flushQueue();
  // Enqueues already-enciphered bytes as one segment.
  void appendToQueue(const uint8_t* bytes, size_t length, bool file);
  bool isAlive() const { return isProperlyAdded() && !isDeleteRequested(); }
  void deliverLine();
  void dumpPiece(const uint8_t* bytes, size_t length);

  ScriptNamespaceLinks m_links;
  int32_t m_socket = -1;
  State_e m_state = State_e::Disconnected;
  uint16_t m_port = 0;
  bool m_announceResolved = false;
  std::string m_lineBuffer;

  std::unique_ptr<DumpSink> m_dumpSink;
  uint32_t m_dumpRemaining = 0;

  std::unique_ptr<SendSource> m_fileSource;
  uint32_t m_fileOffset = 0;

  std::unique_ptr<StreamCipher> m_sendCipher;
  std::unique_ptr<StreamCipher> m_receiveCipher;
  std::vector<uint8_t> m_queue;
  std::deque<Segment_s> m_segments;
  size_t m_fileBytesQueued = 0;   // bytes of the file send in the queue
  size_t m_fileBytesFlushed = 0;  // file bytes the socket took since the last step
};
