#include "platform/com_remote.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <limits.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/bstr.h"
#include "platform/class_table.h"
#include "platform/clipboard.h"
#include "platform/com_apartment.h"
#include "platform/com_interface_table.h"
#include "platform/com_wire.h"
#include "platform/data_object.h"
#include "platform/global_memory.h"
#include "platform/dispatch_wire.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/user_folders.h"

extern char** environ;

namespace platform {

namespace {

// Whether this process published `clsid` for other processes and has
// withdrawn it since.
bool WasWithdrawn(const CLSID& clsid);
// Removes the sockets of processes that ended from the runtime folder.
void RemoveDeadSockets(const std::string& folder);

using Word = uint64_t;
template <size_t>
using WordAt = Word;

constexpr int kLaunchWaitMs = 30000;
constexpr int kConnectRetryMs = 20;
// What each side of a connection asks the system to hold of what it sent
// and the peer has not read yet.
constexpr int kSendBufferSize = 1 << 20;
// How long a thread that served a call waits for the next one.
constexpr int kIdleServerMs = 5000;
// A frame's body is read in steps of at least this, each at most doubling
// what has come.
constexpr size_t kFrameGrowth = 1 << 20;
// Calls of one peer that wait for a thread of this process: more close the
// connection.
constexpr size_t kMaxPendingCalls = 1024;
// Threads that serve one peer's calls at the same time.
constexpr size_t kMaxServersPerConnection = 64;

// ---------------------------------------------------------------------------
// Settings.

std::atomic<DWORD>& CallbackTimeoutSetting() {
  static std::atomic<DWORD> timeout{[] {
    const char* text = std::getenv("VESK_COM_CALLBACK_TIMEOUT_MS");
    if (text == nullptr || *text == 0) return DWORD{60000};
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return *end == 0 && value > 0 && value < 0xFFFFFFFFul
               ? static_cast<DWORD>(value)
               : DWORD{60000};
  }()};
  return timeout;
}

DWORD MillisecondsSetting(const char* name, DWORD fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return *end == 0 && value > 0 && value < 0xFFFFFFFFul ? static_cast<DWORD>(value) : fallback;
}

std::atomic<DWORD>& CallTimeoutSetting() {
  static std::atomic<DWORD> timeout{MillisecondsSetting("VESK_COM_CALL_TIMEOUT_MS", 300000)};
  return timeout;
}

// The calling thread's bound for the servers it activates
// (ScopedActivationCallTimeout); 0: CallTimeout().
thread_local DWORD t_activation_call_timeout = 0;

// The silence limit of a connection that an activation on this thread
// makes.
DWORD ActivationCallTimeout() {
  return t_activation_call_timeout != 0 ? t_activation_call_timeout : CallTimeout();
}

std::atomic<DWORD>& MaxConnectionsSetting() {
  static std::atomic<DWORD> count{MillisecondsSetting("VESK_COM_MAX_CONNECTIONS", 256)};
  return count;
}

// The connections this process serves, for the bound on them.
std::atomic<DWORD>& ServedConnections() {
  static std::atomic<DWORD> count{0};
  return count;
}

std::atomic<uint32_t>& AcceptedUser() {
  static std::atomic<uint32_t> user{static_cast<uint32_t>(getuid())};
  return user;
}

// ---------------------------------------------------------------------------
// Logical threads.

// The calling thread's logical thread while it serves a call from another
// process; 0 otherwise (the thread's own chain).
thread_local uint64_t t_adopted_logical_thread = 0;
thread_local uint64_t t_own_logical_thread = 0;

// Adopts the caller's chain for one served call.
class AdoptedLogicalThread {
 public:
  explicit AdoptedLogicalThread(uint64_t logical_thread)
      : saved_(t_adopted_logical_thread) {
    if (logical_thread != 0) t_adopted_logical_thread = logical_thread;
  }
  ~AdoptedLogicalThread() { t_adopted_logical_thread = saved_; }
  AdoptedLogicalThread(const AdoptedLogicalThread&) = delete;
  AdoptedLogicalThread& operator=(const AdoptedLogicalThread&) = delete;

 private:
  uint64_t saved_;
};

// ---------------------------------------------------------------------------
// Socket bytes.

bool ReadAll(int fd, uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t read_now = recv(fd, data, size, 0);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now <= 0) return false;
    data += read_now;
    size -= static_cast<size_t>(read_now);
  }
  return true;
}

// Writes the `count` pieces of `pieces` whole, in order; the array is used
// up as it goes.
bool WriteAllPieces(int fd, iovec* pieces, size_t count) {
  while (count > 0) {
    msghdr header{};
    header.msg_iov = pieces;
    header.msg_iovlen = std::min<size_t>(count, IOV_MAX);
    const ssize_t written = sendmsg(fd, &header, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    size_t left = static_cast<size_t>(written);
    while (count > 0 && left >= pieces->iov_len) {
      left -= pieces->iov_len;
      ++pieces;
      --count;
    }
    if (count > 0) {
      pieces->iov_base = static_cast<uint8_t*>(pieces->iov_base) + left;
      pieces->iov_len -= left;
    }
  }
  return true;
}

// Reads one frame straight into `message`, its body into the message's own
// buffer; false at the end of the connection, for a length outside what a
// message may be, or for a header that is not a message's.
bool ReadFrame(int fd, Message* message) {
  uint8_t length_bytes[4];
  if (!ReadAll(fd, length_bytes, 4)) return false;
  const uint32_t length = uint32_t{length_bytes[0]} |
                          uint32_t{length_bytes[1]} << 8 |
                          uint32_t{length_bytes[2]} << 16 |
                          uint32_t{length_bytes[3]} << 24;
  if (length < kMessageHeaderSize || length > kMaxMessageSize) return false;
  uint8_t header[kMessageHeaderSize];
  if (!ReadAll(fd, header, kMessageHeaderSize) || !ParseMessageHeader(header, message)) {
    return false;
  }
  // The body grows as its bytes come: a peer that announces a long message
  // and sends little of it holds little memory.
  const size_t size = length - kMessageHeaderSize;
  for (size_t have = 0; have < size;) {
    const size_t step = std::min(size - have, std::max<size_t>(have, kFrameGrowth));
    message->body.resize(have + step);
    if (!ReadAll(fd, message->body.data() + have, step)) return false;
    have += step;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Calls through an interface table slot with exactly the method's words.

template <size_t... I>
HRESULT CallWithWords(void* function, void* object, const Word* words,
                      std::index_sequence<I...>) {
  using Function = HRESULT (*)(void*, WordAt<I>...);
  return reinterpret_cast<Function>(function)(object, words[I]...);
}

template <size_t... C>
HRESULT CallSlotImpl(void* function, void* object, const Word* words,
                     size_t count, std::index_sequence<C...>) {
  HRESULT hr = kEUnexpected;
  (void)((count == C ? (hr = CallWithWords(function, object, words,
                                     std::make_index_sequence<C>{}),
                  true)
               : false) ||
   ...);
  return hr;
}

HRESULT CallSlot(void* object, size_t slot, const Word* words, size_t count) {
  void* function = (*static_cast<void***>(object))[slot];
  return CallSlotImpl(function, object, words, count,
                      std::make_index_sequence<kMaxCallArgs + 1>{});
}

// ---------------------------------------------------------------------------
// Formats and media on the wire. A medium crosses as its kind and, when it
// holds one, a copy of its global block's bytes; the receiving side makes a
// block of its own from them.

// A block larger than this cannot cross: its message would pass the limit.
constexpr size_t kMaxCrossingBlock = kMaxMessageSize - 4096;

void PutFormat(WireWriter& writer, const FORMATETC* format) {
  writer.PutByte(format != nullptr ? 1 : 0);
  if (format == nullptr) return;
  writer.PutUint32(format->format);
  if (format->format >= kFirstRegisteredFormat) {
    // Registered numbers are each process's own; the name is what both
    // sides share.
    const std::string name = GetClipboardFormatName(format->format);
    writer.PutBlock(reinterpret_cast<const uint8_t*>(name.data()),
                    static_cast<uint32_t>(name.size()));
  }
  writer.PutUint32(format->aspect);
  writer.PutUint32(static_cast<uint32_t>(format->index));
  writer.PutUint32(format->tymed);
}

// False for a malformed format; *present false for a null one.
bool GetFormat(WireReader& reader, FORMATETC* format, bool* present) {
  uint8_t flag = 0;
  uint32_t number = 0;
  uint32_t index = 0;
  if (!reader.GetByte(&flag) || flag > 1) return false;
  *present = flag == 1;
  if (!*present) return true;
  if (!reader.GetUint32(&number) || number > 0xFFFF) return false;
  if (number >= kFirstRegisteredFormat) {
    std::vector<uint8_t> name;
    if (!reader.GetBlock(&name) || name.size() > 255) return false;
    // A name this side cannot register matches no format it knows.
    number = name.empty() ? 0
                          : RegisterClipboardFormat(std::string_view(
                                reinterpret_cast<const char*>(name.data()), name.size()));
  }
  if (!reader.GetUint32(&format->aspect) ||
      !reader.GetUint32(&index) || !reader.GetUint32(&format->tymed)) {
    return false;
  }
  format->format = static_cast<CLIPFORMAT>(number);
  format->target_device = nullptr;
  format->index = static_cast<LONG>(index);
  return true;
}

// False when the medium's block cannot be read or is too large to cross.
bool PutMedium(WireWriter& writer, const STGMEDIUM& medium) {
  writer.PutUint32(medium.tymed);
  const bool has_block = medium.tymed == kTymedHGlobal && medium.hglobal != nullptr;
  writer.PutByte(has_block ? 1 : 0);
  if (!has_block) return true;
  const size_t size = GlobalSize(medium.hglobal);
  if (size > kMaxCrossingBlock) return false;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hglobal));
  if (bytes == nullptr) return false;
  writer.PutBlock(bytes, static_cast<uint32_t>(size));
  GlobalUnlock(medium.hglobal);
  return true;
}

// The kind and bytes of a medium as they crossed; MakeMedium turns them into
// a medium of this process.
struct CrossedMedium {
  uint32_t tymed = kTymedNull;
  bool has_block = false;
  std::vector<uint8_t> bytes;
};

bool GetMedium(WireReader& reader, CrossedMedium* medium) {
  uint8_t flag = 0;
  if (!reader.GetUint32(&medium->tymed) || !reader.GetByte(&flag) || flag > 1) return false;
  medium->has_block = flag == 1;
  if (medium->has_block && medium->tymed != kTymedHGlobal) return false;
  return !medium->has_block || reader.GetBlock(&medium->bytes);
}

// False when memory for the block is short.
bool MakeMedium(const CrossedMedium& crossed, STGMEDIUM* medium) {
  *medium = STGMEDIUM{crossed.tymed, nullptr, nullptr};
  if (!crossed.has_block) return true;
  HGLOBAL block = GlobalAlloc(kGHnd, crossed.bytes.size());
  void* at = block != nullptr ? GlobalLock(block) : nullptr;
  if (at == nullptr) {
    if (block != nullptr) GlobalFree(block);
    *medium = STGMEDIUM{kTymedNull, nullptr, nullptr};
    return false;
  }
  if (!crossed.bytes.empty()) std::memcpy(at, crossed.bytes.data(), crossed.bytes.size());
  GlobalUnlock(block);
  medium->hglobal = block;
  return true;
}

// ---------------------------------------------------------------------------
// A message body on its way out: the bytes a WireWriter packs, with long
// texts left where they lie and written to the socket from there, so that
// a document crosses without being copied into the message first.

class OutgoingBody {
 public:
  WireWriter& writer() { return writer_; }

  // Puts a text as WireWriter::PutText does. A long one is not copied: its
  // units are sent from `text`, which must stay as it is until the body is
  // sent.
  void PutTextInPlace(const OLECHAR* text, uint32_t length, bool present) {
    if (!present || length < kInPlaceLength || std::endian::native != std::endian::little) {
      writer_.PutText(text, length, present);
      return;
    }
    writer_.PutByte(1);
    writer_.PutUint32(length);
    spliced_.push_back(Spliced{writer_.bytes().size(), text, size_t{length} * 2});
    size_ += size_t{length} * 2;
  }

  // The same for a BSTR that the body frees once it is sent.
  void PutTextHeld(BSTR text) {
    if (text != nullptr) held_.emplace_back(text);
    PutTextInPlace(text, SysStringLen(text), text != nullptr);
  }

  void Clear() {
    writer_.bytes().clear();
    spliced_.clear();
    held_.clear();
    size_ = 0;
  }

  size_t size() { return writer_.bytes().size() + size_; }

  // The body's bytes as pieces in order, added to `pieces`.
  void AddPieces(std::vector<iovec>* pieces) {
    uint8_t* bytes = writer_.bytes().data();
    size_t at = 0;
    for (const Spliced& text : spliced_) {
      if (text.at > at) pieces->push_back(iovec{bytes + at, text.at - at});
      pieces->push_back(iovec{const_cast<OLECHAR*>(text.units), text.size});
      at = text.at;
    }
    if (writer_.bytes().size() > at) pieces->push_back(iovec{bytes + at, writer_.bytes().size() - at});
  }

 private:
  // Shorter texts are copied: a piece of their own would cost more.
  static constexpr uint32_t kInPlaceLength = 2048;

  struct Spliced {
    size_t at;  // where in the writer's bytes the units belong
    const OLECHAR* units;
    size_t size;  // in bytes
  };

  WireWriter writer_;
  std::vector<Spliced> spliced_;
  std::vector<UniqueBstr> held_;
  size_t size_ = 0;  // bytes of the texts left in place
};

class Connection;

// ---------------------------------------------------------------------------
// Proxies: an object whose interface table is made from an interface's
// description. Its first word is the table pointer, where every caller's
// virtual call looks.

struct InterfaceProxy {
  void* const* table;
  std::atomic<LONG> references;
  std::shared_ptr<Connection> connection;
  uint64_t remote_id;
  const InterfaceDescription* description;
};

void* const* ProxyTableFor(const InterfaceDescription* description);
IUnknown* MakeProxy(std::shared_ptr<Connection> connection, uint64_t remote_id,
                    const InterfaceDescription* description);

// ---------------------------------------------------------------------------
// A connection to one peer process, used in both directions.

struct ExportedObject {
  IUnknown* object;  // counted once per remote reference
  const InterfaceDescription* description;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // With `silence_limit`, a call ends when the peer has sent nothing for
  // `call_timeout_ms` while this side serves none of its calls: the peer is
  // taken for stopped and the connection ends. Without, a call waits at
  // most `call_timeout_ms` for its reply.
  Connection(int fd, DWORD call_timeout_ms, bool silence_limit = false)
      : fd_(fd), call_timeout_ms_(call_timeout_ms), silence_limit_(silence_limit) {
    // Room for a whole document's message in the socket: the writer hands
    // it over in one go rather than waking the reader for every few hundred
    // kilobytes. A system that allows less keeps its own size.
    const int send_buffer = kSendBufferSize;
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof(send_buffer));
  }
  ~Connection() {
    close(fd_);
    if (counted_) --ServedConnections();
  }

  // Counts the connection among those the process serves until it ends.
  void CountAsServed() {
    counted_ = true;
    ++ServedConnections();
  }

  // Starts reading the peer's messages on a thread of its own; false when
  // no thread can be made.
  bool Start() {
    std::shared_ptr<Connection> self = shared_from_this();
    try {
      std::thread([self] { self->ReadLoop(); }).detach();
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }

  // Names the peer in the message of a call that found it silent.
  void SetPeerName(const std::string& name) { peer_ = name; }

  // Writes the frame of `message`: its length and header, then the body
  // from where it lies, in one go. With `body`, that is the body (and
  // the message's own is empty).
  bool Send(const Message& message, OutgoingBody* body = nullptr) {
    const size_t body_size = body != nullptr ? body->size() : message.body.size();
    const uint32_t length = static_cast<uint32_t>(kMessageHeaderSize + body_size);
    uint8_t header[4 + kMessageHeaderSize] = {
        static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
        static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    EncodeMessageHeader(message, *reinterpret_cast<uint8_t(*)[kMessageHeaderSize]>(header + 4));
    std::vector<iovec> pieces;
    pieces.reserve(4);
    pieces.push_back(iovec{header, sizeof(header)});
    if (body != nullptr) {
      body->AddPieces(&pieces);
    } else if (!message.body.empty()) {
      pieces.push_back(iovec{const_cast<uint8_t*>(message.body.data()), message.body.size()});
    }
    std::lock_guard<std::mutex> lock(write_mutex_);
    return WriteAllPieces(fd_, pieces.data(), pieces.size());
  }

  // Sends `request` with `body` and waits for its reply's body.
  HRESULT Call(Message request, OutgoingBody* body, MessageBytes* reply) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A peer that refused the connection may have been heard before the
      // first call: its reason is the answer.
      if (closed_) return refusal_ != kSOk ? refusal_ : kRpcEDisconnected;
      // Call 0 is never made: a reply to it is a refusal.
      if (next_call_ == 0) next_call_ = 1;
      request.call_id = next_call_++;
      waiting_[request.call_id] = std::nullopt;
    }
    const uint32_t id = request.call_id;
    if (!Send(request, body)) {
      Shutdown();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    const auto answered = [&] { return closed_ || waiting_[id].has_value(); };
    if (call_timeout_ms_ == 0) {
      replies_.wait(lock, answered);
    } else if (silence_limit_) {
      // Waits while the peer shows signs of life or this side is busy with
      // its calls.
      const auto limit = std::chrono::milliseconds(call_timeout_ms_);
      while (!replies_.wait_for(lock, limit, answered)) {
        if (serving_ == 0 && std::chrono::steady_clock::now() - last_heard_ >= limit) {
          waiting_.erase(id);
          lock.unlock();
          std::fprintf(stderr, "the server process %s sent nothing for %u ms; its connection is ended\n",
                       peer_.c_str(), static_cast<unsigned>(call_timeout_ms_));
          Shutdown();
          return kRpcEDisconnected;
        }
      }
    } else if (!replies_.wait_for(
                   lock, std::chrono::milliseconds(call_timeout_ms_),
                   answered)) {
      waiting_.erase(id);
      return kRpcETimeout;
    }
    std::optional<MessageBytes> answer = std::move(waiting_[id]);
    waiting_.erase(id);
    if (!answer) return refusal_ != kSOk ? refusal_ : kRpcEDisconnected;
    *reply = std::move(*answer);
    return kSOk;
  }

  void SendRelease(uint64_t remote_id) {
    Message message;
    message.kind = MessageKind::kRelease;
    message.object_id = remote_id;
    Send(message);
  }

  // Exports `object` (which answers `description`'s interface) for one
  // remote reference, taking a reference on it. 0 once the connection is
  // closed.
  uint64_t Export(IUnknown* object, const InterfaceDescription* description) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return 0;
    object->AddRef();
    const uint64_t id = next_export_++;
    exports_[id] = ExportedObject{object, description};
    return id;
  }

  // How interface pointers inside VARIANTs cross this connection: as
  // dispatch objects.
  DispatchCrossing Crossing() {
    std::shared_ptr<Connection> self = shared_from_this();
    return DispatchCrossing{
        [self](IDispatch* object) { return self->Export(object, &DispatchDescription()); },
        [self](uint64_t id) {
          return reinterpret_cast<IDispatch*>(MakeProxy(self, id, &DispatchDescription()));
        }};
  }

  // Ends the connection: waiting calls answer disconnected, the reader
  // stops.
  void Shutdown() { shutdown(fd_, SHUT_RDWR); }

  bool closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }

 private:
  void ReadLoop() {
    for (;;) {
      Message message;
      bool read = false;
      try {
        read = ReadFrame(fd_, &message);
      } catch (const std::bad_alloc&) {
        // No memory for the message: this connection ends, the process
        // goes on.
      }
      if (!read) break;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        last_heard_ = std::chrono::steady_clock::now();
      }
      if (!Handle(std::move(message))) break;
    }
    Shutdown();
    std::map<uint64_t, ExportedObject> released;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      released.swap(exports_);
    }
    replies_.notify_all();
    work_.notify_all();
    // The peer is gone: what it held is given back.
    for (auto& [id, exported] : released) exported.object->Release();
  }

  // False when the message cannot be right, which ends the connection.
  bool Handle(Message message) {
    switch (message.kind) {
      case MessageKind::kReply: {
        std::lock_guard<std::mutex> lock(mutex_);
        if (message.call_id == 0) {
          // The serving side refused the connection; its reason ends it.
          WireReader reader(message.body);
          uint32_t hr = 0;
          refusal_ = reader.GetUint32(&hr) && Failed(static_cast<HRESULT>(hr))
                         ? static_cast<HRESULT>(hr)
                         : kRpcEDisconnected;
          return false;
        }
        const auto found = waiting_.find(message.call_id);
        // A reply to a call that timed out is dropped.
        if (found != waiting_.end()) {
          found->second = std::move(message.body);
          replies_.notify_all();
        }
        return true;
      }
      case MessageKind::kRelease:
        return message.body.empty() && ReleaseExport(message.object_id);
      case MessageKind::kCall:
      case MessageKind::kActivate:
      case MessageKind::kQuery: {
        // Served by a thread of the connection that waits for work, or by a
        // new one when every one is busy: a call made back to the peer from
        // inside a served call waits for calls of the peer that must be
        // served meanwhile.
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // A peer that sends calls far faster than they are served is
          // not let to fill the memory with them.
          if (pending_.size() >= kMaxPendingCalls) return false;
          pending_.push_back(std::move(message));
          if (idle_servers_ >= pending_.size()) {
            work_.notify_one();
            return true;
          }
          // Past the bound, the call waits for one of the connection's
          // threads to be done.
          if (servers_ >= kMaxServersPerConnection) return true;
          ++servers_;
        }
        const uint64_t call_id = pending_.back().call_id;
        const MessageKind kind = pending_.back().kind;
        std::shared_ptr<Connection> self = shared_from_this();
        try {
          std::thread([self] { self->ServeLoop(); }).detach();
        } catch (const std::exception&) {
          // No thread to be had (the system's limit on threads): the call
          // is answered at once as refused for lack of resources, unless a
          // thread of the connection took it meanwhile. Left waiting, it
          // could wait for ever behind calls that never end.
          {
            std::lock_guard<std::mutex> lock(mutex_);
            --servers_;
            const auto waiting = std::find_if(pending_.begin(), pending_.end(), [&](const Message& m) {
              return m.call_id == call_id;
            });
            if (waiting == pending_.end()) return true;
            pending_.erase(waiting);
          }
          return RefuseForLackOfThreads(call_id, kind);
        }
        return true;
      }
    }
    return false;
  }

  // Answers the call `call_id` of `kind` as refused for lack of resources
  // (kEOutOfMemory), with nothing done; false when the answer cannot be
  // sent.
  bool RefuseForLackOfThreads(uint64_t call_id, MessageKind kind) {
    OutgoingBody reply;
    reply.writer().PutUint32(static_cast<uint32_t>(kEOutOfMemory));
    if (kind != MessageKind::kCall) reply.writer().PutUint64(0);
    Message answer;
    answer.kind = MessageKind::kReply;
    answer.call_id = call_id;
    return Send(answer, &reply);
  }

  // Serves the calls that come in, one after another, while the
  // connection lasts; ends once none came for a while.
  void ServeLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (pending_.empty()) {
        if (closed_) {
          --servers_;
          return;
        }
        ++idle_servers_;
        work_.wait_for(lock, std::chrono::milliseconds(kIdleServerMs),
                       [&] { return closed_ || !pending_.empty(); });
        --idle_servers_;
        if (pending_.empty()) {
          --servers_;
          return;
        }
      }
      Message message = std::move(pending_.front());
      pending_.pop_front();
      ++serving_;
      lock.unlock();
      try {
        Serve(std::move(message));
      } catch (const std::bad_alloc&) {
        // The call's answer could not be made: the connection ends.
        Shutdown();
      }
      lock.lock();
      --serving_;
      lock.unlock();
      // Each call is served as on a thread of its own: a call that names no
      // chain starts a new one.
      StartNewLogicalThread();
      lock.lock();
    }
  }

  bool ReleaseExport(uint64_t id) {
    IUnknown* object = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = exports_.find(id);
      if (found == exports_.end()) return false;
      object = found->second.object;
      exports_.erase(found);
    }
    object->Release();
    return true;
  }

  // The exported object `id`, with a reference for the caller; null when
  // there is none.
  IUnknown* FindExport(uint64_t id, const InterfaceDescription** description) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = exports_.find(id);
    if (found == exports_.end()) return nullptr;
    found->second.object->AddRef();
    *description = found->second.description;
    return found->second.object;
  }

  void Serve(Message message) {
    const bool joined = Succeeded(CoInitializeEx(nullptr, kCoinitMultithreaded));
    AdoptedLogicalThread chain(message.logical_thread);
    OutgoingBody reply;
    bool well_formed = true;
    switch (message.kind) {
      case MessageKind::kActivate:
        well_formed = ServeActivate(message, reply);
        break;
      case MessageKind::kQuery:
        well_formed = ServeQuery(message, reply);
        break;
      default:
        well_formed = ServeCall(message, reply);
        break;
    }
    if (well_formed) {
      Message answer;
      answer.kind = MessageKind::kReply;
      answer.call_id = message.call_id;
      Send(answer, &reply);
    } else {
      Shutdown();
    }
    if (joined) CoUninitialize();
  }

  bool ServeActivate(const Message& message, OutgoingBody& body) {
    WireWriter& reply = body.writer();
    WireReader reader(message.body);
    CLSID clsid{};
    IID iid{};
    if (!reader.GetGuid(&clsid) || !reader.GetGuid(&iid) || !reader.AtEnd()) {
      return false;
    }
    void* object = nullptr;
    HRESULT hr = kENoInterface;
    uint64_t id = 0;
    const InterfaceDescription* description = FindInterfaceDescription(iid);
    if (description != nullptr) {
      hr = CreateRegisteredInstance(clsid, iid, &object);
      if (hr == kRegDbEClassNotReg && WasWithdrawn(clsid)) hr = kCoEServerStopping;
      if (Succeeded(hr)) {
        id = Export(AsUnknown(object), description);
        AsUnknown(object)->Release();
        if (id == 0) hr = kRpcEDisconnected;
      }
    }
    reply.PutUint32(static_cast<uint32_t>(hr));
    reply.PutUint64(id);
    return true;
  }

  bool ServeQuery(const Message& message, OutgoingBody& body) {
    WireWriter& reply = body.writer();
    WireReader reader(message.body);
    IID iid{};
    if (!reader.GetGuid(&iid) || !reader.AtEnd()) return false;
    const InterfaceDescription* held = nullptr;
    IUnknown* object = FindExport(message.object_id, &held);
    HRESULT hr = kRpcEInvalidObject;
    uint64_t id = 0;
    if (object != nullptr) {
      const InterfaceDescription* description = FindInterfaceDescription(iid);
      void* found = nullptr;
      hr = description == nullptr ? kENoInterface
                                  : object->QueryInterface(iid, &found);
      if (Succeeded(hr)) {
        id = Export(AsUnknown(found), description);
        AsUnknown(found)->Release();
        if (id == 0) hr = kRpcEDisconnected;
      }
      object->Release();
    }
    reply.PutUint32(static_cast<uint32_t>(hr));
    reply.PutUint64(id);
    return true;
  }

  bool ServeCall(Message& message, OutgoingBody& body) {
    WireWriter& reply = body.writer();
    const InterfaceDescription* description = nullptr;
    IUnknown* object = FindExport(message.object_id, &description);
    if (object == nullptr) {
      reply.PutUint32(static_cast<uint32_t>(kRpcEInvalidObject));
      return true;
    }
    const MethodDescription* method =
        message.slot < kMaxCallSlot + 1 ? description->Method(message.slot)
                                        : nullptr;
    if (method == nullptr || !method->remoted) {
      object->Release();
      return false;
    }
    // Unpack the arguments into the words the method takes.
    Word words[kMaxCallArgs] = {};
    BSTR texts_in[kMaxCallArgs] = {};
    BSTR texts_out[kMaxCallArgs] = {};
    UINT numbers_out[kMaxCallArgs] = {};
    IUnknown* proxies[kMaxCallArgs] = {};
    FORMATETC formats[kMaxCallArgs] = {};
    STGMEDIUM media[kMaxCallArgs] = {};
    bool media_taken = false;
    bool short_of_memory = false;
    GUID guids[kMaxCallArgs] = {};
    CrossedNames names[kMaxCallArgs];
    std::vector<DISPID> ids[kMaxCallArgs];
    bool ids_present[kMaxCallArgs] = {};
    CrossedDispParams params[kMaxCallArgs];
    VARIANT variants[kMaxCallArgs];
    for (VARIANT& variant : variants) VariantInit(&variant);
    const DispatchCrossing crossing = Crossing();
    WireReader reader(message.body);
    const size_t count = method->args.size();
    for (size_t i = 0; i < count && reader.ok(); ++i) {
      const ArgDescription& arg = method->args[i];
      switch (arg.kind) {
        case ArgKind::kBstrIn:
          if (!reader.GetBstr(&texts_in[i]) && reader.ok()) short_of_memory = true;
          words[i] = reinterpret_cast<Word>(texts_in[i]);
          break;
        case ArgKind::kBstrOut:
          words[i] = reinterpret_cast<Word>(&texts_out[i]);
          break;
        case ArgKind::kByteIn: {
          uint8_t value = 0;
          reader.GetByte(&value);
          words[i] = value;
          break;
        }
        case ArgKind::kLongIn: {
          uint32_t value = 0;
          reader.GetUint32(&value);
          words[i] = static_cast<Word>(
              static_cast<int64_t>(static_cast<int32_t>(value)));
          break;
        }
        case ArgKind::kUintOut:
          words[i] = reinterpret_cast<Word>(&numbers_out[i]);
          break;
        case ArgKind::kInterfaceIn: {
          uint64_t id = 0;
          if (!reader.GetUint64(&id) || id == 0) break;
          const InterfaceDescription* arg_description =
              FindInterfaceDescription(arg.iid);
          if (arg_description == nullptr) {
            SendRelease(id);
            break;
          }
          proxies[i] = MakeProxy(shared_from_this(), id, arg_description);
          words[i] = reinterpret_cast<Word>(proxies[i]);
          break;
        }
        case ArgKind::kFormatIn: {
          bool present = false;
          if (!GetFormat(reader, &formats[i], &present)) {
            reader.Fail();
            break;
          }
          if (present) words[i] = reinterpret_cast<Word>(&formats[i]);
          break;
        }
        case ArgKind::kMediumIn: {
          uint8_t flag = 0;
          if (!reader.GetByte(&flag) || flag > 1) {
            reader.Fail();
            break;
          }
          if (flag == 0) break;
          CrossedMedium crossed;
          if (!GetMedium(reader, &crossed)) {
            reader.Fail();
            break;
          }
          if (!MakeMedium(crossed, &media[i])) short_of_memory = true;
          words[i] = reinterpret_cast<Word>(&media[i]);
          break;
        }
        case ArgKind::kMediumOut:
          words[i] = reinterpret_cast<Word>(&media[i]);
          break;
        case ArgKind::kReleaseFlagIn: {
          uint8_t value = 0;
          reader.GetByte(&value);
          media_taken = value != 0;
          words[i] = value != 0 ? 1 : 0;
          break;
        }
        case ArgKind::kShortIn: {
          uint32_t value = 0;
          reader.GetUint32(&value);
          words[i] = value & 0xFFFF;
          break;
        }
        case ArgKind::kGuidIn:
          reader.GetGuid(&guids[i]);
          words[i] = reinterpret_cast<Word>(&guids[i]);
          break;
        case ArgKind::kNamesIn:
          if (!names[i].Read(reader)) {
            reader.Fail();
            break;
          }
          words[i] = reinterpret_cast<Word>(names[i].names());
          break;
        case ArgKind::kDispIdsOut: {
          uint8_t present = 0;
          if (!reader.GetByte(&present) || present > 1) reader.Fail();
          ids_present[i] = present == 1;
          break;
        }
        case ArgKind::kDispParamsIn:
          if (!params[i].Read(reader, crossing)) {
            reader.Fail();
            break;
          }
          words[i] = reinterpret_cast<Word>(params[i].params());
          break;
        case ArgKind::kVariantOut:
        case ArgKind::kUintOutOrNull: {
          uint8_t present = 0;
          if (!reader.GetByte(&present) || present > 1) reader.Fail();
          if (present == 1 && arg.kind == ArgKind::kUintOutOrNull) {
            reader.GetUint32(&numbers_out[i]);
          }
          if (present == 1) {
            words[i] = arg.kind == ArgKind::kVariantOut
                           ? reinterpret_cast<Word>(&variants[i])
                           : reinterpret_cast<Word>(&numbers_out[i]);
          }
          break;
        }
        case ArgKind::kNotCrossing:
          break;
      }
    }
    // Lists sized by a count argument get exactly that many entries, and
    // names come in that number.
    for (size_t i = 0; i < count && reader.ok(); ++i) {
      const ArgDescription& arg = method->args[i];
      if (arg.kind != ArgKind::kNamesIn && arg.kind != ArgKind::kDispIdsOut) continue;
      if (arg.count_arg >= count) {
        reader.Fail();
        break;
      }
      const uint32_t listed = static_cast<uint32_t>(words[arg.count_arg]);
      if (listed > kMaxCrossingNames) {
        reader.Fail();
      } else if (arg.kind == ArgKind::kNamesIn) {
        if (words[i] != 0 && names[i].count() != listed) reader.Fail();
      } else if (ids_present[i]) {
        ids[i].assign(listed, kDispIdUnknown);
        words[i] = reinterpret_cast<Word>(ids[i].data());
      }
    }
    const bool well_formed = reader.AtEnd();
    // Everything was taken out of the body: its memory serves the call.
    MessageBytes().swap(message.body);
    HRESULT hr = kEUnexpected;
    bool called = false;
    if (well_formed && short_of_memory) {
      reply.PutUint32(static_cast<uint32_t>(kEOutOfMemory));
    } else if (well_formed) {
      hr = CallSlot(object, message.slot, words, count);
      called = true;
      reply.PutUint32(static_cast<uint32_t>(hr));
      for (size_t i = 0; i < count; ++i) {
        if (method->args[i].kind == ArgKind::kBstrOut) {
          // Sent from where it lies, and freed once sent.
          body.PutTextHeld(texts_out[i]);
          texts_out[i] = nullptr;
        } else if (method->args[i].kind == ArgKind::kUintOut) {
          reply.PutUint32(numbers_out[i]);
        } else if (method->args[i].kind == ArgKind::kMediumOut) {
          // The host gets a copy; this side's block is given back here.
          if (!PutMedium(reply, media[i])) {
            body.Clear();
            reply.PutUint32(static_cast<uint32_t>(kEOutOfMemory));
            break;
          }
        } else if (method->args[i].kind == ArgKind::kUintOutOrNull && words[i] != 0) {
          reply.PutUint32(numbers_out[i]);
        } else if (method->args[i].kind == ArgKind::kDispIdsOut && ids_present[i]) {
          for (const DISPID id : ids[i]) reply.PutUint32(static_cast<uint32_t>(id));
        } else if (method->args[i].kind == ArgKind::kDispParamsIn) {
          params[i].PutReturnedRefs(reply);
        } else if (method->args[i].kind == ArgKind::kVariantOut && words[i] != 0) {
          // A result that cannot cross leaves the caller's result empty.
          WireWriter value;
          if (!PutVariant(value, variants[i], crossing)) {
            value.bytes().clear();
            value.PutUint32(kVtEmpty);
          }
          reply.bytes().insert(reply.bytes().end(), value.bytes().begin(), value.bytes().end());
        }
      }
    }
    for (size_t i = 0; i < count; ++i) {
      const ArgKind kind = method->args[i].kind;
      // A medium handed in stays ours unless the object took it.
      if (kind == ArgKind::kMediumOut || (kind == ArgKind::kMediumIn && !(called && media_taken))) {
        ReleaseStgMedium(&media[i]);
      }
      VariantClear(&variants[i]);
      SysFreeString(texts_in[i]);
      SysFreeString(texts_out[i]);
      if (proxies[i] != nullptr) proxies[i]->Release();
    }
    object->Release();
    return well_formed;
  }

  const int fd_;
  const DWORD call_timeout_ms_;  // 0: wait for ever
  const bool silence_limit_;
  bool counted_ = false;
  std::string peer_ = "server";
  std::mutex write_mutex_;
  std::mutex mutex_;
  std::condition_variable replies_;
  std::map<uint32_t, std::optional<MessageBytes>> waiting_;
  std::condition_variable work_;        // a call came in, or the end
  std::deque<Message> pending_;         // calls no thread has taken yet
  size_t idle_servers_ = 0;             // threads waiting on work_
  size_t servers_ = 0;                  // threads serving calls or waiting
  size_t serving_ = 0;                  // threads inside a served call
  std::chrono::steady_clock::time_point last_heard_ = std::chrono::steady_clock::now();
  HRESULT refusal_ = kSOk;
  uint32_t next_call_ = 1;
  bool closed_ = false;
  std::map<uint64_t, ExportedObject> exports_;
  uint64_t next_export_ = 1;
};

// ---------------------------------------------------------------------------
// The proxy's table entries.

InterfaceProxy* AsProxy(void* object) {
  return static_cast<InterfaceProxy*>(object);
}

ULONG ProxyAddRef(void* self) {
  return static_cast<ULONG>(AsProxy(self)->references.fetch_add(1) + 1);
}

ULONG ProxyRelease(void* self) {
  InterfaceProxy* proxy = AsProxy(self);
  const LONG left = proxy->references.fetch_sub(1) - 1;
  if (left == 0) {
    proxy->connection->SendRelease(proxy->remote_id);
    delete proxy;
  }
  return static_cast<ULONG>(left);
}

// Asks the peer for another interface of the object `remote_id`.
HRESULT RemoteQuery(const std::shared_ptr<Connection>& connection,
                    MessageKind kind, uint64_t remote_id, const GUID* clsid,
                    const IID& iid, void** object) {
  const InterfaceDescription* description = FindInterfaceDescription(iid);
  if (description == nullptr) return kENoInterface;
  Message request;
  request.kind = kind;
  request.object_id = remote_id;
  request.logical_thread = CurrentLogicalThread();
  OutgoingBody body;
  if (clsid != nullptr) body.writer().PutGuid(*clsid);
  body.writer().PutGuid(iid);
  MessageBytes reply;
  HRESULT hr = connection->Call(std::move(request), &body, &reply);
  if (Failed(hr)) return hr;
  WireReader reader(reply);
  uint32_t answer = 0;
  uint64_t id = 0;
  if (!reader.GetUint32(&answer) || !reader.GetUint64(&id) ||
      !reader.AtEnd()) {
    connection->Shutdown();
    return kRpcEDisconnected;
  }
  hr = static_cast<HRESULT>(answer);
  if (Failed(hr)) return hr;
  if (id == 0) return kEUnexpected;
  *object = MakeProxy(connection, id, description);
  return kSOk;
}

HRESULT ProxyQueryInterface(void* self, const IID& iid, void** object) {
  if (object == nullptr) return kEPointer;
  *object = nullptr;
  InterfaceProxy* proxy = AsProxy(self);
  if (proxy->description->Extends(iid)) {
    ProxyAddRef(self);
    *object = self;
    return kSOk;
  }
  return RemoteQuery(proxy->connection, MessageKind::kQuery, proxy->remote_id,
                     nullptr, iid, object);
}

HRESULT NotRemoted(void*) { return kENotImpl; }

// One method call through a proxy: packs the words by the method's
// description, waits for the reply and unpacks the out values.
HRESULT ProxyCall(void* self, size_t slot, const Word* words) {
  InterfaceProxy* proxy = AsProxy(self);
  const MethodDescription* method = proxy->description->Method(slot);
  if (method == nullptr) return kEUnexpected;
  const std::shared_ptr<Connection>& connection = proxy->connection;
  const size_t count = method->args.size();
  // Media the caller hands over for good are given back once the call has
  // carried their bytes, whatever the call answers.
  struct HandedMedia {
    std::vector<STGMEDIUM*> media;
    ~HandedMedia() {
      for (STGMEDIUM* medium : media) ReleaseStgMedium(medium);
    }
  } handed;
  for (size_t i = 0; i < count; ++i) {
    if (method->args[i].kind == ArgKind::kReleaseFlagIn && words[i] != 0) {
      for (size_t j = 0; j < count; ++j) {
        if (method->args[j].kind == ArgKind::kMediumIn && words[j] != 0) {
          handed.media.push_back(reinterpret_cast<STGMEDIUM*>(words[j]));
        }
      }
    }
  }
  OutgoingBody outgoing;
  WireWriter& body = outgoing.writer();
  for (size_t i = 0; i < count; ++i) {
    const ArgDescription& arg = method->args[i];
    switch (arg.kind) {
      case ArgKind::kBstrIn: {
        // The caller's text stays as it is for the call: it is sent from
        // where it lies.
        BSTR text = reinterpret_cast<BSTR>(words[i]);
        outgoing.PutTextInPlace(text, SysStringLen(text), text != nullptr);
        break;
      }
      case ArgKind::kBstrOut:
      case ArgKind::kUintOut:
        if (words[i] == 0) return kEPointer;
        break;
      case ArgKind::kByteIn:
        body.PutByte(static_cast<uint8_t>(words[i]));
        break;
      case ArgKind::kLongIn:
        body.PutUint32(static_cast<uint32_t>(words[i]));
        break;
      case ArgKind::kInterfaceIn: {
        IUnknown* object = reinterpret_cast<IUnknown*>(words[i]);
        uint64_t id = 0;
        if (object != nullptr) {
          const InterfaceDescription* description =
              FindInterfaceDescription(arg.iid);
          if (description == nullptr) return kENotImpl;
          id = connection->Export(object, description);
          if (id == 0) return kRpcEDisconnected;
        }
        body.PutUint64(id);
        break;
      }
      case ArgKind::kFormatIn: {
        const auto* format = reinterpret_cast<const FORMATETC*>(words[i]);
        if (format != nullptr && format->target_device != nullptr) return kENotImpl;
        PutFormat(body, format);
        break;
      }
      case ArgKind::kMediumIn: {
        const auto* medium = reinterpret_cast<const STGMEDIUM*>(words[i]);
        body.PutByte(medium != nullptr ? 1 : 0);
        if (medium != nullptr && !PutMedium(body, *medium)) return kEInvalidArg;
        break;
      }
      case ArgKind::kMediumOut: {
        auto* medium = reinterpret_cast<STGMEDIUM*>(words[i]);
        if (medium == nullptr) return kEPointer;
        *medium = STGMEDIUM{kTymedNull, nullptr, nullptr};
        break;
      }
      case ArgKind::kReleaseFlagIn:
        body.PutByte(words[i] != 0 ? 1 : 0);
        break;
      case ArgKind::kShortIn:
        body.PutUint32(static_cast<uint32_t>(words[i] & 0xFFFF));
        break;
      case ArgKind::kGuidIn:
        if (words[i] == 0) return kEPointer;
        body.PutGuid(*reinterpret_cast<const GUID*>(words[i]));
        break;
      case ArgKind::kNamesIn:
      case ArgKind::kDispIdsOut: {
        const uint32_t listed = static_cast<uint32_t>(words[arg.count_arg]);
        if (words[i] != 0 && listed > kMaxCrossingNames) return kEInvalidArg;
        if (arg.kind == ArgKind::kNamesIn) {
          PutNames(body, reinterpret_cast<OLECHAR* const*>(words[i]), listed);
        } else {
          body.PutByte(words[i] != 0 ? 1 : 0);
        }
        break;
      }
      case ArgKind::kDispParamsIn:
        if (!PutDispParams(body, reinterpret_cast<const DISPPARAMS*>(words[i]),
                           connection->Crossing())) {
          return kDispEBadVarType;
        }
        break;
      case ArgKind::kVariantOut:
        body.PutByte(words[i] != 0 ? 1 : 0);
        break;
      case ArgKind::kUintOutOrNull:
        // Its value goes too: a callee that sets nothing leaves it as it was.
        body.PutByte(words[i] != 0 ? 1 : 0);
        if (words[i] != 0) body.PutUint32(*reinterpret_cast<const UINT*>(words[i]));
        break;
      case ArgKind::kNotCrossing:
        break;
    }
  }
  Message request;
  request.kind = MessageKind::kCall;
  request.object_id = proxy->remote_id;
  request.slot = static_cast<uint16_t>(slot);
  request.logical_thread = CurrentLogicalThread();
  MessageBytes reply;
  HRESULT hr = connection->Call(std::move(request), &outgoing, &reply);
  if (Failed(hr)) return hr;
  WireReader reader(reply);
  uint32_t answer = 0;
  reader.GetUint32(&answer);
  // Out values are read whole first, so a malformed reply changes nothing.
  struct Texts {
    BSTR made[kMaxCallArgs] = {};
    ~Texts() {
      for (BSTR text : made) SysFreeString(text);
    }
  } texts;
  bool short_of_memory = false;
  uint32_t numbers[kMaxCallArgs] = {};
  CrossedMedium media[kMaxCallArgs];
  std::vector<DISPID> ids[kMaxCallArgs];
  ReturnedRefs refs[kMaxCallArgs];
  VARIANT variants[kMaxCallArgs];
  for (VARIANT& variant : variants) VariantInit(&variant);
  const bool has_outs = reader.ok() && reader.AtEnd() == false;
  if (has_outs) {
    for (size_t i = 0; i < count && reader.ok(); ++i) {
      const ArgDescription& arg = method->args[i];
      if (arg.kind == ArgKind::kBstrOut) {
        if (!reader.GetBstr(&texts.made[i]) && reader.ok()) short_of_memory = true;
      } else if (arg.kind == ArgKind::kUintOut ||
                 (arg.kind == ArgKind::kUintOutOrNull && words[i] != 0)) {
        reader.GetUint32(&numbers[i]);
      } else if (method->args[i].kind == ArgKind::kMediumOut && !GetMedium(reader, &media[i])) {
        reader.Fail();
      } else if (arg.kind == ArgKind::kDispIdsOut && words[i] != 0) {
        ids[i].resize(static_cast<uint32_t>(words[arg.count_arg]));
        for (DISPID& id : ids[i]) {
          uint32_t value = 0;
          reader.GetUint32(&value);
          id = static_cast<DISPID>(value);
        }
      } else if (arg.kind == ArgKind::kDispParamsIn) {
        if (!ReadReturnedRefs(reader, reinterpret_cast<const DISPPARAMS*>(words[i]), &refs[i])) {
          reader.Fail();
        }
      } else if (arg.kind == ArgKind::kVariantOut && words[i] != 0) {
        if (!GetVariant(reader, &variants[i], connection->Crossing())) reader.Fail();
      }
    }
  }
  if (!reader.AtEnd()) {
    for (VARIANT& variant : variants) VariantClear(&variant);
    connection->Shutdown();
    return kRpcEDisconnected;
  }
  hr = static_cast<HRESULT>(answer);
  if (short_of_memory && Succeeded(hr)) hr = kEOutOfMemory;
  if (has_outs) {
    for (size_t i = 0; i < count; ++i) {
      const ArgDescription& arg = method->args[i];
      if (arg.kind == ArgKind::kBstrOut) {
        // The caller's out value owns the text now.
        if (texts.made[i] != nullptr) *reinterpret_cast<BSTR*>(words[i]) = texts.made[i];
        texts.made[i] = nullptr;
      } else if (arg.kind == ArgKind::kUintOut ||
                 (arg.kind == ArgKind::kUintOutOrNull && words[i] != 0)) {
        *reinterpret_cast<UINT*>(words[i]) = numbers[i];
      } else if (method->args[i].kind == ArgKind::kMediumOut &&
                 !MakeMedium(media[i], reinterpret_cast<STGMEDIUM*>(words[i])) &&
                 Succeeded(hr)) {
        hr = kEOutOfMemory;
      } else if (arg.kind == ArgKind::kDispIdsOut && words[i] != 0) {
        std::copy(ids[i].begin(), ids[i].end(), reinterpret_cast<DISPID*>(words[i]));
      } else if (arg.kind == ArgKind::kDispParamsIn) {
        StoreReturnedRefs(refs[i], reinterpret_cast<DISPPARAMS*>(words[i]));
      } else if (arg.kind == ArgKind::kVariantOut && words[i] != 0) {
        // The caller's result now owns what the reply held.
        *reinterpret_cast<VARIANT*>(words[i]) = variants[i];
      }
    }
  }
  return hr;
}

template <size_t kSlot, size_t... I>
HRESULT CallThunk(void* self, WordAt<I>... args) {
  const Word words[kMaxCallArgs + 1] = {args..., 0};
  return ProxyCall(self, kSlot, words);
}

template <size_t kSlot, size_t... I>
void* ThunkOf(std::index_sequence<I...>) {
  return reinterpret_cast<void*>(&CallThunk<kSlot, I...>);
}

using ThunkRow = std::array<void*, kMaxCallArgs + 1>;

template <size_t kSlot, size_t... C>
ThunkRow MakeThunkRow(std::index_sequence<C...>) {
  return ThunkRow{ThunkOf<kSlot>(std::make_index_sequence<C>{})...};
}

template <size_t... S>
std::array<ThunkRow, kMaxCallSlot + 1> MakeThunks(std::index_sequence<S...>) {
  return {MakeThunkRow<S>(std::make_index_sequence<kMaxCallArgs + 1>{})...};
}

// The call entry for each slot and argument count.
const std::array<ThunkRow, kMaxCallSlot + 1>& Thunks() {
  static const std::array<ThunkRow, kMaxCallSlot + 1> thunks =
      MakeThunks(std::make_index_sequence<kMaxCallSlot + 1>{});
  return thunks;
}

void* const* ProxyTableFor(const InterfaceDescription* description) {
  static std::mutex* mutex = new std::mutex();
  static auto* tables =
      new std::map<const InterfaceDescription*, std::vector<void*>>();
  std::lock_guard<std::mutex> lock(*mutex);
  std::vector<void*>& table = (*tables)[description];
  // Laid out as the compiler lays out an interface table: the offset to the
  // object's top and the type come before the slots the object points at.
  constexpr size_t kSlotsStart = 2;
  if (table.empty()) {
    table.push_back(nullptr);
    table.push_back(const_cast<std::type_info*>(description->type));
    table.push_back(reinterpret_cast<void*>(&ProxyQueryInterface));
    table.push_back(reinterpret_cast<void*>(&ProxyAddRef));
    table.push_back(reinterpret_cast<void*>(&ProxyRelease));
    for (size_t slot = 3; slot < description->SlotCount(); ++slot) {
      const MethodDescription* method = description->Method(slot);
      const bool callable = method != nullptr && method->remoted &&
                            slot <= kMaxCallSlot &&
                            method->args.size() <= kMaxCallArgs;
      table.push_back(callable ? Thunks()[slot][method->args.size()]
                               : reinterpret_cast<void*>(&NotRemoted));
    }
  }
  return table.data() + kSlotsStart;
}

IUnknown* MakeProxy(std::shared_ptr<Connection> connection, uint64_t remote_id,
                    const InterfaceDescription* description) {
  InterfaceProxy* proxy = new InterfaceProxy{
      ProxyTableFor(description), 1, std::move(connection), remote_id,
      description};
  return reinterpret_cast<IUnknown*>(proxy);
}

// ---------------------------------------------------------------------------
// The runtime folder and the serving side.

struct Publisher {
  std::mutex mutex;
  std::string socket_path;  // empty until listening
  std::set<std::string> links;
  // Links of classes this process published and has withdrawn since: a
  // caller that found the link before it went is told the server is
  // stopping, so that it starts another, not that the class is unknown.
  std::set<std::string> withdrawn;
};

Publisher& ThePublisher() {
  static Publisher* publisher = new Publisher();
  return *publisher;
}

void RemoveOwnFiles() {
  Publisher& publisher = ThePublisher();
  std::lock_guard<std::mutex> lock(publisher.mutex);
  for (const std::string& link : publisher.links) unlink(link.c_str());
  if (!publisher.socket_path.empty()) unlink(publisher.socket_path.c_str());
}

// The names under which this process publishes `clsid`: the one for hosts
// that find its own program file registered, and the one for hosts that
// find none.
std::vector<std::string> OwnClassLinkPaths(const std::string& folder, const CLSID& clsid) {
  return {ClassLinkPath(folder, clsid, "/proc/self/exe"), ClassLinkPath(folder, clsid)};
}

// Tells a host that this process serves as many connections as it may:
// a reply to call 0 holding the reason, sent without waiting.
Message BusyRefusal() {
  Message refusal;
  refusal.kind = MessageKind::kReply;
  refusal.call_id = 0;
  WireWriter writer;
  writer.PutUint32(static_cast<uint32_t>(kRpcEServerBusy));
  refusal.body.assign(writer.bytes().begin(), writer.bytes().end());
  return refusal;
}

void RefuseBusy(int fd) {
  const std::vector<uint8_t> encoded = EncodeMessage(BusyRefusal());
  const uint32_t length = static_cast<uint32_t>(encoded.size());
  std::vector<uint8_t> frame = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length >> 16),
                                static_cast<uint8_t>(length >> 24)};
  frame.insert(frame.end(), encoded.begin(), encoded.end());
  [[maybe_unused]] const ssize_t sent =
      send(fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  close(fd);
}

void AcceptLoop(int listener) {
  for (;;) {
    // Accepted connections are not handed down to the programs this
    // process starts.
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory for now: the process goes on serving
      // those it has, and accepts again a little later.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
        continue;
      }
      return;
    }
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        static_cast<uint32_t>(peer.uid) != AcceptedUser().load()) {
      // Another user's process: refused before it can send anything.
      close(fd);
      continue;
    }
    if (ServedConnections().load() >= MaxConnectionsSetting().load()) {
      RefuseBusy(fd);
      continue;
    }
    try {
      auto connection = std::make_shared<Connection>(fd, CallbackTimeout());
      connection->CountAsServed();
      if (!connection->Start()) connection->Send(BusyRefusal());
    } catch (const std::bad_alloc&) {
      RefuseBusy(fd);
    }
  }
}

bool StartListening(Publisher& publisher, const std::string& folder) {
  const std::string path =
      folder + "/" + std::to_string(static_cast<long>(getpid())) + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return false;
  unlink(path.c_str());
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 16) != 0) {
    close(listener);
    return false;
  }
  publisher.socket_path = path;
  std::atexit(RemoveOwnFiles);
  RemoveDeadSockets(folder);
  std::thread([listener] { AcceptLoop(listener); }).detach();
  return true;
}

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the socket `path` ("<pid>.sock") belongs to a process that has
// ended.
bool IsDeadProcessSocket(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  char* end = nullptr;
  const long pid = std::strtol(name.c_str(), &end, 10);
  if (pid <= 0 || std::string_view(end) != ".sock") return false;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Connects to the socket that the class name `link` points at; the name is
// resolved first, so only the socket's own path has to fit an address. A
// name left by a process that ended is removed with its socket.
int ConnectToClass(const std::string& link) {
  char target[sizeof(sockaddr_un::sun_path)] = {};
  const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(target) - 1) return -1;
  const std::string socket_path(target, static_cast<size_t>(length));
  const int fd = ConnectTo(socket_path);
  if (fd < 0 && errno == ECONNREFUSED && IsDeadProcessSocket(socket_path)) {
    unlink(socket_path.c_str());
    // Only when the name still points at the dead socket: a server that
    // started meanwhile may have replaced it.
    char again[sizeof(sockaddr_un::sun_path)] = {};
    const ssize_t again_length = readlink(link.c_str(), again, sizeof(again) - 1);
    if (again_length == length && std::memcmp(again, target, static_cast<size_t>(length)) == 0) {
      unlink(link.c_str());
    }
  }
  return fd;
}

// Removes the sockets of processes that ended from the runtime folder.
void RemoveDeadSockets(const std::string& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string path = folder + "/" + entry->d_name;
    if (IsDeadProcessSocket(path)) unlink(path.c_str());
  }
  closedir(listing);
}

// The longest socket path an address holds.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
// What the name of a process's socket may add to the folder: "/<pid>.sock".
constexpr size_t kSocketNameRoom = 1 + 10 + 5;

// Why the calling thread's last activation failed, for its message.
thread_local std::string t_activation_failure;

HRESULT ActivationFailure(HRESULT hr, std::string why) {
  t_activation_failure = std::move(why);
  return hr;
}

// Holds the lock that one host of the user takes to start a class's server,
// so that hosts starting together share the one server it starts.
class LaunchLock {
 public:
  explicit LaunchLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~LaunchLock() {
    if (fd_ >= 0) close(fd_);
  }
  LaunchLock(const LaunchLock&) = delete;
  LaunchLock& operator=(const LaunchLock&) = delete;
  bool usable() const { return fd_ >= 0; }
  // Takes the lock when no one holds it.
  bool TryTake() {
    if (!held_ && fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0) held_ = true;
    return held_;
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// The programs this process starts for classes whatever the store says.
struct ChosenPrograms {
  std::mutex mutex;
  std::map<std::string, std::string> by_class;  // class text -> host path
};

ChosenPrograms& Chosen() {
  static ChosenPrograms* chosen = new ChosenPrograms();
  return *chosen;
}

std::string ChosenProgram(const CLSID& clsid) {
  ChosenPrograms& chosen = Chosen();
  std::lock_guard<std::mutex> lock(chosen.mutex);
  const auto found = chosen.by_class.find(GuidToText(clsid));
  return found == chosen.by_class.end() ? std::string() : found->second;
}

// The program registered for `clsid`, as a host path; empty when none is.
std::string LocalServerProgram(const CLSID& clsid) {
  if (std::string chosen = ChosenProgram(clsid); !chosen.empty()) return chosen;
  const std::string key = "CLSID\\" + GuidToText(clsid);
  for (const char* server : {"\\LocalServer32", "\\LocalServer"}) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(kHkeyClassesRoot, (key + server).c_str(), kKeyQueryValue,
                     &handle) != static_cast<LONG>(kErrorSuccess)) {
      continue;
    }
    char text[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof(text) - 1;
    const LONG read = RegQueryValueEx(handle, "", &type,
                                      reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    if (read != static_cast<LONG>(kErrorSuccess)) continue;
    std::string command(text, strnlen(text, sizeof(text)));
    // The program is the quoted text, or the text up to the first blank.
    std::string program;
    if (!command.empty() && command[0] == '"') {
      // The last quote closes it: a folder's name may hold one.
      const size_t end = command.rfind('"');
      program = command.substr(1, end == 0 ? std::string::npos : end - 1);
    } else {
      program = command.substr(0, command.find(' '));
    }
    std::string host;
    if (!program.empty() && MapPath(program, &host) == kErrorSuccess) {
      // Programs here carry no extension: "SERVER.EXE" is the program file
      // "server" of its folder when no file has the whole name.
      constexpr std::string_view kExtension = ".exe";
      std::string bare;
      if (access(host.c_str(), X_OK) != 0 && program.size() > kExtension.size() &&
          strncasecmp(program.c_str() + program.size() - kExtension.size(), kExtension.data(),
                      kExtension.size()) == 0 &&
          MapPath(program.substr(0, program.size() - kExtension.size()), &bare) ==
              kErrorSuccess) {
        return bare;
      }
      return host;
    }
  }
  return std::string();
}

// Waits for a change in the runtime folder: a server publishes its class
// by renaming a link into the folder, so a host waiting for it looks again
// as soon as that happens rather than at the next tick of its retries.
// Without a watch (the system has none to give) every wait lasts its whole
// time, as a plain retry does.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FolderWatch() {
    if (fd_ >= 0) close(fd_);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Returns when an entry was made in the folder since the last wait (or
  // the watch's start), or after `milliseconds`.
  void Wait(int milliseconds) {
    if (fd_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      return;
    }
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) > 0) {
      // The events only say that something changed: they are read away.
      alignas(inotify_event) char events[4096];
      while (read(fd_, events, sizeof events) > 0) {
      }
    }
  }

 private:
  int fd_;
};

// A started server: its process id and whether it has ended.
struct LaunchedServer {
  pid_t pid = 0;
  std::atomic<bool> ended{false};
};

std::shared_ptr<LaunchedServer> Launch(const std::string& program) {
  const std::string embedding = "-Embedding";
  char* argv[] = {const_cast<char*>(program.c_str()),
                  const_cast<char*>(embedding.c_str()), nullptr};
  // The server outlives the host that started it and serves others: it
  // must not hold the host's pipes open, or a pipeline through the host
  // would wait for the server to end. Its standard error stays where the
  // host's goes when that is a terminal or a file.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  struct stat error_output {};
  if (fstat(2, &error_output) != 0 || !(S_ISREG(error_output.st_mode) || isatty(2))) {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    errno = spawned;
    return nullptr;
  }
  auto launched = std::make_shared<LaunchedServer>();
  launched->pid = pid;
  // Reaps the server when it ends, so it leaves no zombie behind.
  std::thread([launched] {
    int status = 0;
    while (waitpid(launched->pid, &status, 0) < 0 && errno == EINTR) {
    }
    launched->ended = true;
  }).detach();
  return launched;
}

bool WasWithdrawn(const CLSID& clsid) {
  const std::string folder = ComRuntimeFolder();
  if (folder.empty()) return false;
  Publisher& publisher = ThePublisher();
  std::lock_guard<std::mutex> lock(publisher.mutex);
  for (const std::string& link : OwnClassLinkPaths(folder, clsid)) {
    if (publisher.withdrawn.count(link) != 0) return true;
  }
  return false;
}

}  // namespace

std::string ClassLinkPath(const std::string& folder, const CLSID& clsid) {
  return folder + "/" + GuidToText(clsid);
}

std::string ClassLinkPath(const std::string& folder, const CLSID& clsid,
                          const std::string& program) {
  char* resolved = realpath(program.c_str(), nullptr);
  const std::string file = resolved != nullptr ? resolved : program;
  std::free(resolved);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : file) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
  return ClassLinkPath(folder, clsid) + "@" + tag;
}

static std::string RuntimeFolderSetting() {
  if (const char* set = std::getenv("VESK_COM_RUNTIME"); set != nullptr && *set != 0) {
    return set;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
    return std::string(runtime) + "/vesk-com";
  }
  return "/tmp/vesk-com-" + std::to_string(static_cast<unsigned long>(getuid()));
}

std::string ComRuntimeFolder() {
  const std::string folder = RuntimeFolderSetting();
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    return std::string();
  }
  return folder;
}

HRESULT PublishClassObject(const CLSID& clsid) {
  const std::string folder = ComRuntimeFolder();
  if (folder.empty()) return kEAccessDenied;
  Publisher& publisher = ThePublisher();
  std::lock_guard<std::mutex> lock(publisher.mutex);
  if (publisher.socket_path.empty() && !StartListening(publisher, folder)) {
    return kEFail;
  }
  // The class's names in the folder are links to this process's socket,
  // each replaced in one step.
  for (const std::string& link : OwnClassLinkPaths(folder, clsid)) {
    const std::string temporary = link + "." + std::to_string(static_cast<long>(getpid()));
    unlink(temporary.c_str());
    if (symlink(publisher.socket_path.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), link.c_str()) != 0) {
      unlink(temporary.c_str());
      return kEFail;
    }
    publisher.links.insert(link);
    publisher.withdrawn.erase(link);
  }
  return kSOk;
}

void WithdrawClassObject(const CLSID& clsid) {
  const std::string folder = ComRuntimeFolder();
  if (folder.empty()) return;
  Publisher& publisher = ThePublisher();
  std::lock_guard<std::mutex> lock(publisher.mutex);
  for (const std::string& link : OwnClassLinkPaths(folder, clsid)) {
    if (publisher.links.erase(link) == 0) continue;
    publisher.withdrawn.insert(link);
    char target[sizeof(sockaddr_un::sun_path)] = {};
    const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
    if (length > 0 && std::string(target, static_cast<size_t>(length)) ==
                          publisher.socket_path) {
      unlink(link.c_str());
    }
  }
}

void SetLocalServerProgram(const CLSID& clsid, const std::string& host_program) {
  ChosenPrograms& chosen = Chosen();
  std::lock_guard<std::mutex> lock(chosen.mutex);
  if (host_program.empty()) {
    chosen.by_class.erase(GuidToText(clsid));
  } else {
    chosen.by_class[GuidToText(clsid)] = host_program;
  }
}

HRESULT ActivateLocalServer(const CLSID& clsid, const IID& iid,
                            void** object) {
  if (object == nullptr) return kEPointer;
  *object = nullptr;
  const bool described = FindInterfaceDescription(iid) != nullptr;
  t_activation_failure.clear();
  const std::string folder = ComRuntimeFolder();
  if (folder.empty()) {
    return ActivationFailure(
        kEAccessDenied, "the runtime folder " + RuntimeFolderSetting() +
                            " cannot be used: it must be a folder of this user that no one "
                            "else may enter (mode 0700)");
  }
  if (folder.size() + kSocketNameRoom > kMaxSocketPath) {
    return ActivationFailure(kEAccessDenied,
                             "the runtime folder " + folder + " is too long for a socket's name (" +
                                 std::to_string(folder.size()) + " characters, at most " +
                                 std::to_string(kMaxSocketPath - kSocketNameRoom) + ")");
  }
  // The server of the installation the registry names, or, with none
  // named, whichever serves the class.
  const std::string registered = LocalServerProgram(clsid);
  const std::string link =
      registered.empty() ? ClassLinkPath(folder, clsid) : ClassLinkPath(folder, clsid, registered);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kLaunchWaitMs);
  std::shared_ptr<LaunchedServer> launched;
  std::string program;
  LaunchLock launch_lock(link + ".lock");
  // Made before the first wait, and looked again at once after it is made:
  // a class published in between is not missed.
  std::optional<FolderWatch> watch;
  bool last_look = false;
  // Whether the last server reached closed the connection unanswered.
  bool lost = false;
  for (;;) {
    const int fd = ConnectToClass(link);
    if (fd >= 0 && !described) {
      close(fd);
      return kENoInterface;
    }
    if (fd >= 0) {
      auto connection = std::make_shared<Connection>(fd, ActivationCallTimeout(), true);
      std::string name = program.empty() ? registered : program;
      connection->SetPeerName(name.empty() ? GuidToText(clsid) : name);
      if (!connection->Start()) return ActivationFailure(kEOutOfMemory, "no thread can be made");
      const HRESULT hr = RemoteQuery(connection, MessageKind::kActivate, 0,
                                     &clsid, iid, object);
      if (hr == kRpcEServerBusy) {
        return ActivationFailure(hr, "the server " + name +
                                         " serves as many connections as it may");
      }
      // A server on its way out is waited out like a missing one, whether
      // it still answers that it is stopping or ends before it answers.
      if (hr != kCoEServerStopping && hr != kRpcEDisconnected) return hr;
      lost = hr == kRpcEDisconnected;
      connection->Shutdown();
    }
    if (launched == nullptr) {
      program = registered;
      // With no program to start, a server that closed the connection
      // unanswered (one that refuses this caller) is the answer.
      if (program.empty() && !lost) {
        if (const std::string why = RegistryStoreProblem(); !why.empty()) {
          return ActivationFailure(kRegDbEClassNotReg, "the registry store is not used: " + why);
        }
      }
      if (program.empty()) return lost ? kRpcEDisconnected : kRegDbEClassNotReg;
      if (!described) return kENoInterface;
      // One host starts the server; the others wait for it to publish the
      // class and then use it. The holder looks once more after taking the
      // lock, since the one before it may have started the server.
      if (launch_lock.usable() && !launch_lock.held()) {
        if (launch_lock.TryTake()) continue;
      } else {
        // A program another user could have put or changed there would run
        // as this user.
        if (const std::string why = WhyNotOwnSafe(program); !why.empty()) {
          return ActivationFailure(kCoEServerExecFailure,
                                   "the server program is not started: " + why);
        }
        launched = Launch(program);
        if (launched == nullptr) {
          return ActivationFailure(kCoEServerExecFailure,
                                   "the server program " + program + " cannot be started (" +
                                       std::strerror(errno) + ")");
        }
      }
    } else if (last_look) {
      return ActivationFailure(kCoEServerExecFailure,
                               "the server program " + program +
                                   " ended before it served the class");
    } else if (launched->ended) {
      // It may have published before it ended: one more look, then give up.
      last_look = true;
      continue;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return ActivationFailure(kCoEServerExecFailure,
                               "the server program " + program + " did not serve the class within " +
                                   std::to_string(kLaunchWaitMs / 1000) + " seconds");
    }
    if (!watch) {
      watch.emplace(folder);
      continue;
    }
    watch->Wait(kConnectRetryMs);
  }
}

uint64_t CurrentLogicalThread() {
  if (t_adopted_logical_thread != 0) return t_adopted_logical_thread;
  // The process id in the high half keeps chains of different processes
  // apart (a forked child makes its own); the count, threads of one process.
  const uint64_t process = uint64_t{static_cast<uint32_t>(getpid())} << 32;
  if (t_own_logical_thread == 0 || (t_own_logical_thread >> 32 << 32) != process) {
    static std::atomic<uint32_t> next{1};
    t_own_logical_thread = process | next.fetch_add(1);
  }
  return t_own_logical_thread;
}

void StartNewLogicalThread() { t_own_logical_thread = 0; }

DWORD CallbackTimeout() { return CallbackTimeoutSetting().load(); }

void SetCallbackTimeout(DWORD milliseconds) {
  CallbackTimeoutSetting() = milliseconds;
}

DWORD CallTimeout() { return CallTimeoutSetting().load(); }

void SetCallTimeout(DWORD milliseconds) { CallTimeoutSetting() = milliseconds; }

ScopedActivationCallTimeout::ScopedActivationCallTimeout(DWORD milliseconds)
    : outer_(t_activation_call_timeout) {
  t_activation_call_timeout = milliseconds;
}

ScopedActivationCallTimeout::~ScopedActivationCallTimeout() { t_activation_call_timeout = outer_; }

std::string LastActivationFailure() { return t_activation_failure; }

void SetAcceptedPeerUserForTesting(uint32_t user_id) { AcceptedUser() = user_id; }

void SetMaxConnectionsForTesting(DWORD count) { MaxConnectionsSetting() = count; }

}  // namespace platform
