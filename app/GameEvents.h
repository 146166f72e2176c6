// The records of the game interface's event queue: a header of type and
// size (header included) followed by the payload. Events are posted by value
// and copied into the queue.
#pragma once

#include <cstdint>

enum GameEventType_e : std::uint16_t {
  EVENT_INPUT = 0,
  EVENT_MOUSE_MOVE = 1,
  EVENT_PACKET_RECEIVED = 2,
  EVENT_TIME = 3,
  EVENT_QUIT = 4,
  EVENT_CONSOLE = 5,
  EVENT_CONNECTED_RECEIVE = 6,
  EVENT_CONNECTED_ACCEPT = 7,
  EVENT_CONNECTED_NOTIFY = 8,
  EVENT_CAMERA = 9,
  EVENT_CLEAR_MATCH = 10,
  EVENT_UNUSED = 11,
};

struct GameEvent_s {
  std::uint16_t type;
  std::uint16_t size;
};

struct TimeEvent_s : GameEvent_s {
  std::uint32_t elapsedMs;
};

struct MouseMoveEvent_s : GameEvent_s {
  std::int32_t x;
  std::int32_t y;
};

struct CameraEvent_s : GameEvent_s {
  std::int32_t kind;
  std::int32_t reserved;
  std::int32_t mode;
  std::int32_t unitParameter;
  std::uint8_t flag;
};

// A console line: the text follows the header and ends with a zero byte
// inside the record's size.
struct ConsoleEvent_s : GameEvent_s {
  char text[1];
};

static_assert(sizeof(GameEvent_s) == 4);
static_assert(sizeof(TimeEvent_s) == 8);
static_assert(sizeof(CameraEvent_s) == 24);
