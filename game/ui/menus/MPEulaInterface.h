// MPEulaInterface_c: the prompt that asks the player to accept or decline
// the multiplayer terms. It owns the listener told the answer and shows the
// terms screen (MPEulaScreen_c) over everything on layer 1004; while it is
// open only input group 0 takes input, and the match counts it as an open
// prompt. The screen's answer closes it; the prompt itself goes with its
// answer. Without a UI system it opens without a screen and waits for a
// caller of Close.
#pragma once

#include <cstdint>
#include <memory>

class MPEulaScreen_c;

class EulaListener_c {
 public:
  virtual ~EulaListener_c() = default;
  virtual void OnEulaAnswered(bool accepted) = 0;
};

class MPEulaInterface_c {
 public:
  static constexpr std::uint32_t kLayer = 1004;

  // Makes the prompt on first use.
  static MPEulaInterface_c* GetInstance();
  // The open prompt, or null.
  static MPEulaInterface_c* Find();

  // Takes the listener (a previous one goes) and opens the prompt.
  void Open(std::unique_ptr<EulaListener_c> listener);
  // Restores the input, tells the listener, lets the screen go and deletes
  // the prompt.
  void Close(bool accepted);
  bool IsOpen() const { return m_open; }
  MPEulaScreen_c* GetScreen() const { return m_screen; }
  std::int32_t GetSavedInputLevel() const { return m_savedInputLevel; }

 private:
  MPEulaInterface_c() = default;

  std::int32_t m_savedInputLevel = -1;
  std::uint32_t m_screenHandle = 0;
  MPEulaScreen_c* m_screen = nullptr;
  bool m_open = false;
  std::unique_ptr<EulaListener_c> m_listener;
};
