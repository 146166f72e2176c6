/*
 * Turns script text into commands and drains them from the keyboard poll. Queue parses everything
 * into a temporary list before touching m_commands; PollKeyboard hands the front command to Apply,
 * which drives the setters inherited from NullInput, and the base class then reports the resulting
 * state. Scripted mouse changes therefore show only in a PollMouse made after the keyboard poll
 * that applied them.
 */
#include "platform/input/ScriptedInput.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace input {

namespace {

struct KeyName_s {
  const char* name;
  int scanCode;
};
constexpr KeyName_s kKeyNames[] = {
    {"return", 0x1C}, {"escape", 0x01}, {"space", 0x39},
    {"shift", 0x2A},  {"ctrl", 0x1D},   {"tab", 0x0F},
};

// The whole token as an integer (decimal or 0x hexadecimal).
bool readInt(const std::string& token, int& value) {
  if (token.empty()) return false;
  char* end = nullptr;
  const long number = std::strtol(token.c_str(), &end, 0);
  // The end check rejects trailing text such as "12x". The range check also catches overflow,
  // because strtol then returns its largest or smallest long.
  if (*end != '\0' || number < -1000000 || number > 1000000) return false;
  value = static_cast<int>(number);
  return true;
}

bool readDown(const std::string& token, int& down) {
  if (token != "down" && token != "up") return false;
  down = token == "down" ? 1 : 0;
  return true;
}

}  // namespace

bool ScriptedInput::Queue(const std::string& text, std::string& error) {
  std::vector<Command_s> commands;
  std::string line;
  std::istringstream lines(text);
  while (std::getline(lines, line, '\n')) {
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) {
      // Skips blank parts, such as the one between two adjacent semicolons; Parse reads word[0]
      // unconditionally.
      if (part.find_first_not_of(" \t\r") == std::string::npos) continue;
      Command_s command{Kind_e::Wait};
      if (!Parse(part, command, error)) return false;
      commands.push_back(command);
    }
  }
  m_commands.insert(m_commands.end(), commands.begin(), commands.end());
  return true;
}

int ScriptedInput::Pending() const {
  int pending = 0;
  // A wait counts the polls it has left: a key command followed by "wait 5" gives 6.
  for (const Command_s& command : m_commands) pending += command.kind == Kind_e::Wait ? command.a : 1;
  return pending;
}

bool ScriptedInput::Parse(const std::string& line, Command_s& command, std::string& error) {
  std::istringstream words(line);
  std::vector<std::string> word;
  for (std::string token; words >> token;) word.push_back(token);
  const std::string& verb = word[0];
  bool good = false;
  if (verb == "key" && word.size() == 3) {
    command.kind = Kind_e::Key;
    const std::string& key = word[1];
    int scanCode = 0;
    for (const KeyName_s& name : kKeyNames)
      if (key == name.name) scanCode = name.scanCode;
    // A single character is looked up only as a character, so "1" means the key typing 1 (0x02).
    // Scan code 1 has to be written with more characters, as in "0x01".
    if (scanCode == 0 && key.size() == 1) scanCode = CharToKey(static_cast<unsigned char>(key[0]));
    if (scanCode == 0 && key.size() > 1 && readInt(key, scanCode) && (scanCode < 1 || scanCode > 255))
      scanCode = 0;
    command.a = scanCode;
    good = scanCode != 0 && readDown(word[2], command.b);
  } else if (verb == "move" && word.size() == 3) {
    command.kind = Kind_e::Move;
    good = readInt(word[1], command.a) && readInt(word[2], command.b);
  } else if (verb == "button" && word.size() == 3) {
    command.kind = Kind_e::Button;
    const char* buttons[] = {"left", "right", "middle"};
    command.a = -1;
    for (int button = 0; button < 3; ++button)
      if (word[1] == buttons[button]) command.a = button;
    good = command.a >= 0 && readDown(word[2], command.b);
  } else if (verb == "wheel" && word.size() == 2) {
    command.kind = Kind_e::Wheel;
    good = readInt(word[1], command.a);
  } else if (verb == "wait" && word.size() == 2) {
    command.kind = Kind_e::Wait;
    // A wait of 0 is refused; PollKeyboard would still spend one poll on it.
    good = readInt(word[1], command.a) && command.a >= 1;
  }
  if (!good) error = "not an input command: \"" + line + "\"";
  return good;
}

void ScriptedInput::Apply(const Command_s& command) {
  switch (command.kind) {
    case Kind_e::Key:
      SetKey(command.a, command.b != 0);
      break;
    case Kind_e::Move:
      // MoveMouse takes a difference, so the target is turned into motion from the last scripted
      // position: from (100, 50) to (120, 40) is (20, -10). Only scripted moves update m_cursorX
      // and m_cursorY, which start at 0.
      MoveMouse(command.a - m_cursorX, command.b - m_cursorY);
      m_cursorX = command.a;
      m_cursorY = command.b;
      break;
    case Kind_e::Button:
      // SetMouseButtons replaces all three states at once, so the two unchanged buttons are passed
      // again from m_buttons.
      m_buttons[command.a] = command.b != 0;
      SetMouseButtons(m_buttons[0], m_buttons[1], m_buttons[2]);
      break;
    case Kind_e::Wheel:
      TurnWheel(command.a);
      break;
    case Kind_e::Wait:
      break;
  }
}

bool ScriptedInput::PollKeyboard(std::uint8_t state[256]) {
  if (!m_commands.empty()) {
    Command_s& command = m_commands.front();
    if (command.kind == Kind_e::Wait) {
      // Counts down in place at the front of the queue: "wait 3" holds back the next command for
      // three polls and leaves on the third.
      if (--command.a <= 0) m_commands.pop_front();
    } else {
      Apply(command);
      m_commands.pop_front();
    }
  }
  // Polling after the command is applied makes a key change visible in this same poll. The command
  // is used up even when the base poll is set to fail.
  return NullInput::PollKeyboard(state);
}

}  // namespace input
