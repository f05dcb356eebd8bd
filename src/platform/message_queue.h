// The main window's message queue, shared by both platform layers: a fixed
// ring (nothing is allocated while the game runs) and the quit message,
// which comes after everything already waiting, or at once when the window
// has gone.
#pragma once

#include <cstddef>

#include "platform/messages.h"

namespace platform {

class MessageQueue {
 public:
  static constexpr size_t kCapacity = 256;

  void Push(const Message& m) {
    if (count_ == kCapacity) return;  // a full queue drops, like a real one
    ring_[(head_ + count_) % kCapacity] = m;
    count_ += 1;
  }

  void PostQuit(int32_t code) {
    quitPosted_ = true;
    quitCode_ = code;
  }

  bool Take(Message* out, bool windowGone) {
    if (quitPosted_ && (count_ == 0 || windowGone)) {
      quitPosted_ = false;
      count_ = 0;
      *out = Message{MessageKind::Quit, quitCode_};
      return true;
    }
    if (count_ == 0) return false;
    *out = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    count_ -= 1;
    return true;
  }

  bool Waiting() const { return count_ > 0 || quitPosted_; }
  size_t Size() const { return count_; }
  void Clear() { *this = MessageQueue(); }

 private:
  Message ring_[kCapacity] = {};
  size_t head_ = 0, count_ = 0;
  bool quitPosted_ = false;
  int32_t quitCode_ = 0;
};

}  // namespace platform
