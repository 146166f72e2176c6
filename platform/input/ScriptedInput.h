// The scripted input source: the null input, fed from a queue of input
// commands that a script hands over as text. Each poll of the keyboard
// (the first device the input system polls in a frame) applies the next
// command, so a press and its release always fall in different frames and
// the devices see them as a player's would, however slow the frames are.
//
// One command a line (lines may also be separated by ';'):
//   key K down|up          K: a character ("e"), a name (return, escape,
//                          space, shift, ctrl, tab) or a scan code (0x12)
//   move X Y               the cursor to the window pixel, as motion
//   button left|right|middle down|up
//   wheel N                the wheel turned by N (120 a notch)
//   wait N                 N frames with nothing new
#pragma once

#include <deque>
#include <string>

#include "platform/input/NullInput.h"

namespace input {

class ScriptedInput : public NullInput {
 public:
  // Queues the commands of the text after those still waiting; false, and
  // nothing queued, when a line is not a command (the reason in error).
  bool Queue(const std::string& text, std::string& error);
  // Commands (and frames of waits) not yet applied.
  int Pending() const;

  bool PollKeyboard(std::uint8_t state[256]) override;

 private:
  enum class Kind_e { Key, Move, Button, Wheel, Wait };
  struct Command_s {
    Kind_e kind;
    int a = 0;  // scan code, x, button (0 left, 1 right, 2 middle), wheel, frames
    int b = 0;  // down (1) or up (0), y
  };
  bool Parse(const std::string& line, Command_s& command, std::string& error);
  void Apply(const Command_s& command);

  std::deque<Command_s> m_commands;
  bool m_buttons[3] = {};
  int m_cursorX = 0;
  int m_cursorY = 0;
};

}  // namespace input
