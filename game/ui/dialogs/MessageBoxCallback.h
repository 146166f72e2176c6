// The completion callbacks of the shared popups. A MessageBoxCallback is
// told how a message box was answered: it first runs the dialog manager's
// close bookkeeping, then, while its owner is alive, calls the owner's
// member. The owner lists it (a weak reference through the owner's
// callback list), so an owner that goes first is simply not called. One
// without owner only runs the bookkeeping. A TextEntryCallback hands the
// typed text straight to its target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/memory/Ref.h"

class MessageBoxCallback {
 public:
  using Target_t = std::function<void(bool cancelled, std::int32_t result)>;

  MessageBoxCallback() = default;
  MessageBoxCallback(qvl::RefList_c& owner, Target_t target) : m_target(std::move(target)) {
    m_owner.Set(&owner);
  }
  // Bound to an owner with a callback list (refList()) and its member
  // function, which is handed the argument after the answer.
  template <typename T, typename A>
  static MessageBoxCallback* Bind(T* owner, void (T::*member)(bool, std::int32_t, A), A argument) {
    return new MessageBoxCallback(owner->refList(), [owner, member, argument](bool c, std::int32_t r) {
      (owner->*member)(c, r, argument);
    });
  }
  virtual ~MessageBoxCallback() = default;
  MessageBoxCallback(const MessageBoxCallback&) = delete;
  MessageBoxCallback& operator=(const MessageBoxCallback&) = delete;

  virtual void call(bool cancelled, std::int32_t result);
  bool IsBound() const { return m_owner.IsSet(); }

 private:
  qvl::Ref_c m_owner;
  Target_t m_target;
};

class TextEntryCallback {
 public:
  using Target_t = std::function<void(bool unchanged, const std::string& text)>;

  explicit TextEntryCallback(Target_t target) : m_target(std::move(target)) {}
  template <typename T, typename A>
  static TextEntryCallback* Bind(T* owner, void (T::*member)(bool, const std::string&, A),
                                 A argument) {
    return new TextEntryCallback([owner, member, argument](bool u, const std::string& text) {
      (owner->*member)(u, text, argument);
    });
  }
  virtual ~TextEntryCallback() = default;
  TextEntryCallback(const TextEntryCallback&) = delete;
  TextEntryCallback& operator=(const TextEntryCallback&) = delete;

  virtual void call(bool unchanged, const std::string& text) {
    if (m_target) m_target(unchanged, text);
  }

 private:
  Target_t m_target;
};
