// Named messages: the pooled EventMessage, the owner handle every taken
// message lives in, and EventMessageManager, the plain manager of the pool.
// A handle returns its message to the pool exactly once, when it is removed
// or goes out of scope, so a dropped question does not leak and no message
// can be returned twice.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/event_param.h"
#include "foundation/object_pool.h"
#include "foundation/singleton.h"

namespace qm {

class EventMessage {
 public:
  std::string Msg;     // compared exactly by receivers, blanks included
  ParamSet InParams;   // the arguments, may be null
  ParamSet OutParams;  // the answer a receiver of a question writes, may be null

  void SetMessage(std::string_view msg, ParamSet ps) {
    Msg.assign(msg.data(), msg.size());
    InParams = std::move(ps);
  }
  void Response(ParamSet data) { OutParams = std::move(data); }
  bool IsInParam(int idx) const { return InParams && idx >= 0 && idx < InParams->Length(); }
  bool IsOutParam(int idx) const { return OutParams && idx >= 0 && idx < OutParams->Length(); }
  // Empties the message for its next use; the name keeps its storage.
  void Reset() {
    Msg.clear();
    InParams.reset();
    OutParams.reset();
  }
};

using EventMessagePool = ObjectPool<EventMessage>;

// Owns one taken message. Moving hands the message on; Remove (or the end of
// the handle's scope) empties it and gives it back to its pool.
class MessageHandle {
 public:
  MessageHandle() = default;
  MessageHandle(std::unique_ptr<EventMessage> msg, std::shared_ptr<EventMessagePool> pool)
      : msg_(std::move(msg)), pool_(std::move(pool)) {}
  MessageHandle(MessageHandle&&) noexcept = default;
  MessageHandle& operator=(MessageHandle&& other) noexcept {
    if (this != &other) {
      Remove();
      msg_ = std::move(other.msg_);
      pool_ = std::move(other.pool_);
    }
    return *this;
  }
  ~MessageHandle() { Remove(); }

  void Remove() {
    if (!msg_) return;
    msg_->Reset();
    if (pool_) pool_->Despawn(std::move(msg_));
    msg_.reset();
    pool_.reset();
  }

  EventMessage* get() const { return msg_.get(); }
  EventMessage* operator->() const { return msg_.get(); }
  EventMessage& operator*() const { return *msg_; }
  explicit operator bool() const { return msg_ != nullptr; }

 private:
  std::unique_ptr<EventMessage> msg_;
  std::shared_ptr<EventMessagePool> pool_;
};

class EventMessageManager : public Singleton<EventMessageManager> {
 public:
  EventMessageManager() : pool(std::make_shared<EventMessagePool>()) {}

  // A message from the pool of the current manager, named `msg` with `ps`.
  static MessageHandle CreateMessage(std::string_view msg, ParamSet ps = {}) {
    return Instance().MakeMessage(msg, std::move(ps));
  }
  // A reused message, or a new one when the pool is empty; no answer set.
  MessageHandle MakeMessage(std::string_view msg, ParamSet ps = {}) {
    MessageHandle handle(pool->Spawn(), pool);
    handle->SetMessage(msg, std::move(ps));
    return handle;
  }
  // Gives a message back now (the same as removing its handle).
  void Remove(MessageHandle msg) { msg.Remove(); }

  // Shared with every handle, so a message can go back even after a Clear.
  std::shared_ptr<EventMessagePool> pool;
};

}  // namespace qm
