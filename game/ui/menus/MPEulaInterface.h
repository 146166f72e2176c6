// MPEulaInterface_c: the prompt that asks the player to accept or decline
// the multiplayer terms. It owns the listener told the answer; while it is
// open only input group 0 takes input, and the match counts it as an open
// prompt. The prompt itself goes with its answer. No screen is drawn yet:
// the answer comes from the screen's callbacks once it exists, or from a
// caller of Close.
#pragma once

#include <cstdint>
#include <memory>

class EulaListener_c {
 public:
  virtual ~EulaListener_c() = default;
  virtual void OnEulaAnswered(bool accepted) = 0;
};

class MPEulaInterface_c {
 public:
  // Makes the prompt on first use.
  static MPEulaInterface_c* GetInstance();
  // The open prompt, or null.
  static MPEulaInterface_c* Find();

  // Takes the listener (a previous one goes) and opens the prompt.
  void Open(std::unique_ptr<EulaListener_c> listener);
  // Restores the input, tells the listener and deletes the prompt.
  void Close(bool accepted);
  bool IsOpen() const { return m_open; }

 private:
  MPEulaInterface_c() = default;

  std::int32_t m_savedInputLevel = -1;
  bool m_open = false;
  std::unique_ptr<EulaListener_c> m_listener;
};
