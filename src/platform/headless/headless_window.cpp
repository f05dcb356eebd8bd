// The headless main window: a message queue that tests fill, and a record of
// the lifecycle calls in the order they came.
#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/message_queue.h"
#include "platform/platform.h"

namespace {
platform::MessageQueue gQueue;
headless::IdleHook gIdleHook = nullptr;
bool gWindowExists = false;
bool gFailWindow = false;
std::string gTrace;

bool Take(Message* out) { return gQueue.Take(out, !gWindowExists); }
}  // namespace

namespace headless {

namespace internal {
void ResetWindow() {
  gQueue.Clear();
  gIdleHook = nullptr;
  gWindowExists = false;
  gFailWindow = false;
  gTrace.clear();
}
void AddTrace(const std::string& word) {
  if (!gTrace.empty()) gTrace += ' ';
  gTrace += word;
}
}  // namespace internal

const std::string& Trace() { return gTrace; }
void FailWindowCreation(bool fail) { gFailWindow = fail; }

void PostMessage(const Message& message) { gQueue.Push(message); }
size_t QueuedMessages() { return gQueue.Size(); }
void SetIdleHook(IdleHook hook) { gIdleHook = hook; }

}  // namespace headless

namespace platform {

bool CreateMainWindow(bool, int32_t, int32_t) {
  if (gFailWindow) return false;
  gWindowExists = true;
  headless::internal::AddTrace("window");
  // A new window is the active one, so it hears about its activation first.
  headless::PostMessage(Message{MessageKind::Activate, 1});
  return true;
}

bool PeekMessage(Message* out) {
  if (Take(out)) return true;
  if (gIdleHook) gIdleHook();
  return Take(out);
}

void WaitMessage() {
  if (gQueue.Waiting()) return;
  if (gIdleHook) gIdleHook();
  // Nothing would ever arrive: close, rather than wait for ever.
  if (!gQueue.Waiting()) headless::PostMessage(Message{MessageKind::Close, 0});
}

bool WaitMessageFor(uint32_t ms) {
  if (gQueue.Waiting()) return true;
  if (gIdleHook) gIdleHook();
  if (gQueue.Waiting()) return true;
  headless::internal::PassRealTime(ms);  // nothing can arrive: the time simply passes
  return false;
}

void DestroyMainWindow() {
  if (!gWindowExists) return;
  gWindowExists = false;
  headless::internal::AddTrace("destroy");
  MainWindowProc(Message{MessageKind::Destroy, 0});
}

void PostQuit(int32_t code) {
  headless::internal::AddTrace("quit");
  gQueue.PostQuit(code);
}

}  // namespace platform
