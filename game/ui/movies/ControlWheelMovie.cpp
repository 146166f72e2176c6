// The command wheel: eight wedges drawn as shapes around a centre disc.
// The pointer over a wedge raises "SegmentOver" (and "SegmentOut" when it
// leaves), a press "SegmentDown", a release on the same wedge
// "SegmentPress", and a click on the centre "CENTER_PRESS". The wheel
// opens where the pointer is after a reset and is then pulled along when
// the pointer goes beyond its rim.
#include <cmath>
#include <memory>
#include <vector>

#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::addMethod;
using movieparts::boolArg;
using movieparts::numberArg;
using uikit::DisplayNode;
using uikit::Value;

// Turns mouse and touch events into the wheel's calls and keeps its look in step with what the
// game sets. HandleEvent maps the point to a segment through SegmentAt, which uses the same
// position and scale that Place writes into the wheel's matrix, so hit testing and drawing agree.
// The methods that Build hangs on the wheel node change the segment flags, the highlight or the
// choice and then call Paint, which works out all eight colours afresh. Tick ends the short flash
// of a chosen segment.
constexpr int kSegments = 8;
constexpr float kInner = 36, kOuter = 104;
// How far past the rim the pointer goes before it pulls the wheel along.
constexpr float kLeash = 24;
constexpr float kPi = 3.14159265f;
constexpr float kFlashSeconds = 0.2f;
constexpr std::uint32_t kIdle = 0xC02A3140u, kHighlight = 0xF0E8B040u, kChosen = 0xFFFFFFFFu,
                        kLocked = 0x60404040u, kThird = 0xC03C5A78u;

// A ring sector from angle a0 to a1 (radians clockwise from the top).
std::shared_ptr<DisplayNode> makeWedge(int index, float a0, float a1) {
  // Each step adds an inner and an outer vertex, so vertex 2n is on the inner rim and 2n + 1 on
  // the outer. From the second step on, two triangles join the new pair to the one before: step 1
  // gives 0, 1, 3 and 0, 3, 2. Six steps make 14 vertices and 36 indices.
  constexpr int kSteps = 6;
  std::vector<DisplayNode::ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  for (int step = 0; step <= kSteps; ++step) {
    const float a = a0 + (a1 - a0) * static_cast<float>(step) / kSteps;
    // The stage's y grows downwards, so the minus puts angle 0 at the top and makes growing angles
    // run clockwise. SegmentAt undoes the same mapping.
    const float sx = std::sin(a), sy = -std::cos(a);
    vertices.push_back({kInner * sx, kInner * sy, 0xFFFFFFFFu});
    vertices.push_back({kOuter * sx, kOuter * sy, 0xFFFFFFFFu});
    if (step == 0) continue;
    const auto base = static_cast<std::uint16_t>(2 * (step - 1));
    indices.insert(indices.end(), {base, static_cast<std::uint16_t>(base + 1),
                                   static_cast<std::uint16_t>(base + 3), base,
                                   static_cast<std::uint16_t>(base + 3),
                                   static_cast<std::uint16_t>(base + 2)});
  }
  return DisplayNode::MakeShape("segment" + std::to_string(index), std::move(vertices),
                                std::move(indices), false, kIdle);
}

// Builds a triangle fan around vertex 0, the centre. The rim point of a step is vertex step + 1,
// so each triangle takes the previous rim point and the new one. The last step lands on the first
// one's angle again, which closes the disc.
std::shared_ptr<DisplayNode> makeDisc(const char* name, float radius, std::uint32_t colour) {
  constexpr int kSteps = 24;
  std::vector<DisplayNode::ShapeVertex> vertices{{0, 0, 0xFFFFFFFFu}};
  std::vector<std::uint16_t> indices;
  for (int step = 0; step <= kSteps; ++step) {
    const float a = 2 * kPi * static_cast<float>(step) / kSteps;
    vertices.push_back({radius * std::sin(a), -radius * std::cos(a), 0xFFFFFFFFu});
    if (step > 0)
      indices.insert(indices.end(), {0, static_cast<std::uint16_t>(step), static_cast<std::uint16_t>(step + 1)});
  }
  return DisplayNode::MakeShape(name, std::move(vertices), std::move(indices), false, colour);
}

class ControlWheelMovie : public uikit::MovieScript {
 public:
  // Touches are treated as the matching mouse events, and other events go to the base class. The
  // result is true when the point is on an unlocked segment or the centre; a locked segment or a
  // point off the wheel gives false.
  bool HandleEvent(const uikit::Event& event) override {
    std::uint32_t type = event.type;
    if (type == uikit::Event::kTouchBegin) type = uikit::Event::kMouseDown;
    if (type == uikit::Event::kTouchEnd) type = uikit::Event::kMouseUp;
    if (type == uikit::Event::kTouchMove) type = uikit::Event::kMouseMove;
    if (type != uikit::Event::kMouseMove && type != uikit::Event::kMouseDown &&
        type != uikit::Event::kMouseUp)
      return MovieScript::HandleEvent(event);
    if (!m_wheel->visible) return false;
    bool centre = false;
    const int segment = SegmentAt(ViewportToStage(event.x, event.y), centre);
    if (type == uikit::Event::kMouseMove && segment != m_over) {
      // The old segment's out goes before the new one's over, so the game sees at most one segment
      // hovered. Moving onto a locked segment or off the ring raises the out alone.
      if (m_over >= 0) Call("SegmentOut", {Value(static_cast<std::int32_t>(m_over))});
      if (segment >= 0) Call("SegmentOver", {Value(static_cast<std::int32_t>(segment))});
      m_over = segment;
    } else if (type == uikit::Event::kMouseDown && !m_pressed) {
      // A held press comes again every frame; only its first counts.
      m_pressed = true;
      m_down = segment;
      m_centreDown = centre;
      if (segment >= 0) Call("SegmentDown", {Value(static_cast<std::int32_t>(segment))});
    } else if (type == uikit::Event::kMouseUp) {
      // The check for segment >= 0 matters because m_down is -1 after a press off the ring, and a
      // release off the ring would otherwise match it.
      if (segment >= 0 && segment == m_down) Call("SegmentPress", {Value(static_cast<std::int32_t>(segment))});
      if (centre && m_centreDown) Call("CENTER_PRESS");
      m_down = -1;
      m_centreDown = false;
      m_pressed = false;
    }
    return segment >= 0 || centre;
  }

 protected:
  void Build(DisplayNode& root) override {
    auto wheel = DisplayNode::MakeContainer("Wheel_Inst");
    m_wheel = wheel.get();
    for (int index = 0; index < kSegments; ++index) {
      const float span = 2 * kPi / kSegments, gap = 0.04f;
      const float middle = span * static_cast<float>(index);
      // Wedge 0 is centred on the top, with the others following clockwise every 45 degrees. The
      // gap trims what is drawn and not what is hit: SegmentAt gives the gaps to the nearest
      // segment.
      auto wedge = makeWedge(index, middle - span / 2 + gap, middle + span / 2 - gap);
      m_segments[index].node = wedge.get();
      wheel->AddChild(wedge);
    }
    // The disc is drawn with radius 30, but SegmentAt counts everything inside kInner, 36, as the
    // centre, so the dark ring between disc and wedges clicks as the centre too.
    auto disc = makeDisc("centre", kInner - 6, 0xD0182028u);
    m_centre = disc.get();
    wheel->AddChild(disc);
    root.AddChild(wheel);
    Place(movieparts::kStageWidth / 2, movieparts::kStageHeight / 2);

    addMethod(*m_wheel, "ResetSegments", [this](const Value*, unsigned) {
      // Clears both flags but carries the node over, since Paint dereferences it. The highlight
      // and the chosen segment stay as they were.
      for (Segment& segment : m_segments) segment = Segment{segment.node};
      Paint();
    });
    addMethod(*m_wheel, "HighlightSegment", [this](const Value* args, unsigned count) {
      m_highlight = static_cast<int>(numberArg(args, count, 0, -1));
      Paint();
    });
    // Shows the segment in the chosen colour until Tick has counted kFlashSeconds down. Another
    // choice during the flash restarts the time.
    addMethod(*m_wheel, "ChooseSegment", [this](const Value* args, unsigned count) {
      m_chosen = static_cast<int>(numberArg(args, count, 0, -1));
      m_flash = kFlashSeconds;
      Paint();
    });
    addMethod(*m_wheel, "SetDuck", [this](const Value* args, unsigned count) {
      m_wheel->cxform.mul[3] = boolArg(args, count, 0) ? 0.35f : 1.0f;
    });
    addMethod(*m_wheel, "SetEngage", [this](const Value* args, unsigned count) {
      m_centre->colour = boolArg(args, count, 0) ? 0xF0E8B040u : 0xD0182028u;
    });
    // The segment comes as an unsigned number; its all-ones value (-1 as
    // unsigned) sets every segment, as the mode does when it leaves.
    addMethod(*m_wheel, "LockSegment", [this](const Value* args, unsigned count) {
      const double index = numberArg(args, count, 0, -1);
      const bool every = index == -1.0 || index == 4294967295.0;
      // The range is checked while the index is still a double, so the cast below sees values from
      // 0 up to but not including 8.
      if (!every && !(index >= 0 && index < kSegments)) return;
      for (int k = 0; k < kSegments; ++k) {
        if (!every && k != static_cast<int>(index)) continue;
        m_segments[k].locked = boolArg(args, count, 1);
        m_segments[k].third = boolArg(args, count, 2);
      }
      Paint();
    });
    addMethod(*m_wheel, "SetScale", [this](const Value* args, unsigned count) {
      m_scale = static_cast<float>(numberArg(args, count, 0, 1));
      // Placing the wheel again at its own position writes the new scale into the matrix.
      Place(m_x, m_y);
    });
    addMethod(*m_wheel, "SetWheelPosToMouse", [this](const Value* args, unsigned count) {
      // A true first argument recentres the wheel and makes the next position open it afresh.
      // Otherwise the next two arguments are fractions of the stage's size: 0.5 and 0.5 mean its
      // middle.
      if (boolArg(args, count, 0)) {
        m_placed = false;
        Place(movieparts::kStageWidth / 2, movieparts::kStageHeight / 2);
        return;
      }
      Follow(static_cast<float>(numberArg(args, count, 1)) * movieparts::kStageWidth,
             static_cast<float>(numberArg(args, count, 2)) * movieparts::kStageHeight);
    });
    Paint();
  }

  void Tick(float seconds) override {
    if (m_flash <= 0) return;
    m_flash -= seconds;
    if (m_flash <= 0) {
      m_chosen = -1;
      Paint();
    }
  }

 private:
  struct Segment {
    // Not owned: the wheel node holds the wedge as its child.
    DisplayNode* node = nullptr;
    bool locked = false;
    bool third = false;
  };

  // Position and scale reach the matrix here alone, so m_x, m_y and m_scale stay what SegmentAt
  // needs to undo it.
  void Place(float x, float y) {
    m_x = x;
    m_y = y;
    m_wheel->matrix = {m_scale, 0, 0, m_scale, x, y};
  }

  // The first position after a reset opens the wheel there; later ones
  // pull it along only past its rim.
  void Follow(float x, float y) {
    if (!m_placed) {
      m_placed = true;
      Place(x, y);
      return;
    }
    const float dx = x - m_x, dy = y - m_y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float limit = kOuter * m_scale + kLeash;
    if (distance <= limit) return;
    // Moves the wheel just far enough to leave the pointer at the limit. At scale 1 the limit is
    // 104 + 24 = 128; a pointer 160 away gives a pull of 32 / 160 = 0.2, so the wheel goes 32
    // units towards it.
    const float pull = (distance - limit) / distance;
    Place(m_x + dx * pull, m_y + dy * pull);
  }

  // The unlocked segment at the stage point, or -1; centre tells whether
  // the point is on the centre disc.
  int SegmentAt(uikit::Point stage, bool& centre) const {
    // Guards the divisions below. centre is left untouched on this path, so the caller has to set
    // it to false first.
    if (m_scale <= 0) return -1;
    const float x = (stage.x - m_x) / m_scale, y = (stage.y - m_y) / m_scale;
    const float radius = std::sqrt(x * x + y * y);
    centre = radius < kInner;
    if (radius < kInner || radius > kOuter) return -1;
    float angle = std::atan2(x, -y);  // clockwise from the top
    if (angle < 0) angle += 2 * kPi;
    // Adding a half rounds to the nearest wedge centre, and the modulo wraps the last half wedge
    // back to the top one: 350 degrees gives 7.78 + 0.5, floored to 8, which becomes 0.
    const int index = static_cast<int>(std::floor(angle / (2 * kPi / kSegments) + 0.5f)) % kSegments;
    return m_segments[index].locked ? -1 : index;
  }

  // The later tests win: chosen beats everything, even a lock; a lock beats the highlight; the
  // highlight beats the third colour. An index of -1 matches no segment, which is how the
  // highlight and the choice are switched off.
  void Paint() {
    for (int index = 0; index < kSegments; ++index) {
      const Segment& segment = m_segments[index];
      std::uint32_t colour = segment.locked ? kLocked : segment.third ? kThird : kIdle;
      if (index == m_highlight && !segment.locked) colour = kHighlight;
      if (index == m_chosen) colour = kChosen;
      segment.node->colour = colour;
    }
  }

  DisplayNode* m_wheel = nullptr;
  DisplayNode* m_centre = nullptr;
  Segment m_segments[kSegments];
  int m_highlight = -1;
  int m_chosen = -1;
  int m_over = -1;
  int m_down = -1;
  bool m_centreDown = false;
  bool m_pressed = false;
  float m_flash = 0;
  float m_scale = 1;
  float m_x = 0, m_y = 0;
  bool m_placed = false;
};

}  // namespace

void registerControlWheelMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<ControlWheelMovie>(registry, ControlWheelInterface_c::kMoviePath);
}
