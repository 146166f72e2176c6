// The wait bar: a track along the bottom of the stage with one marker per
// waypoint at its time (tenths of a second), the selected marker in the
// accent colour and the cursor as a thin line. A marker but the first is
// dragged between its neighbours (the list goes to the game during the drag
// and when it ends), a press on the free track inserts a waypoint there, and
// the pointer's place is reported as a hover; while one waypoint's orders
// are edited (the command wheel is up over it) the markers stay put. The pad
// codes move the selected marker (2001, 2002), insert at the cursor (2003),
// delete (2004), finish (2005: the list goes with the end of the waiting)
// and select the next or previous marker (2006, 2007); Enter picks the
// selected marker for the command wheel.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/hud/WaitBarInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::addMethod;
using movieparts::numberArg;
using uikit::DisplayNode;
using uikit::Value;

// Keeps the waypoints in m_markers in ascending time and converts between time and track place
// with one scale, Span. The game fills the list through SetupWaypointList; pointer events and
// codes enter at HandleEvent, change the markers, the selection or the cursor, redraw, and report
// back through Call. Marker 0 is the fixed start: it is not dragged or deleted, and nothing is
// inserted before it. Input is refused until PlayIntro shows the container.
constexpr float kX = 130, kY = 380, kWidth = 700, kHeight = 64;
constexpr float kTrackX = 20, kTrackY = 30, kTrackWidth = 660, kTrackHeight = 6;
constexpr float kMarkerWidth = 10, kMarkerHeight = 26;
// In tenths: an empty or short list still gets a track of 5.0 seconds, and XOf has no zero to
// divide by.
constexpr std::int32_t kMinSpan = 50;
constexpr std::uint32_t kMarkerColour = 0xFFB8C4D0u;
constexpr std::uint32_t kSelectedColour = 0xFFE8B040u;
constexpr std::uint32_t kCursorColour = 0xFF60D0FFu;

struct Marker {
  std::int32_t id = -1;
  std::int32_t pos = 0;
  std::int32_t flags = 0;
};

class WaitBarMovie : public uikit::MovieScript {
 public:
  // Mouse and touch share the same three handlers. The base handler is not called, so an event
  // outside these cases is reported as not handled.
  bool HandleEvent(const uikit::Event& event) override {
    switch (event.type) {
      case uikit::Event::kMouseDown:
      case uikit::Event::kTouchBegin: return OnPress(event.x, event.y);
      case uikit::Event::kMouseMove:
      case uikit::Event::kTouchMove: return OnMove(event.x, event.y);
      case uikit::Event::kMouseUp:
      case uikit::Event::kTouchEnd: return OnRelease();
      case uikit::Event::kKeyDown: return OnCode(event.keyCode);
      default: return false;
    }
  }

 protected:
  void Build(DisplayNode& root) override {
    auto container = movieparts::makeGroup("i_WaitBarContainer", 0, 0);
    m_container = container.get();
    container->visible = false;
    auto bar = movieparts::makeGroup("i_WaitBar", kX, kY);
    m_bar = bar.get();
    bar->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, movieparts::kPanelColour));
    bar->AddChild(movieparts::makeBox("track", kTrackX, kTrackY, kTrackWidth, kTrackHeight,
                                      movieparts::kDimTextColour));
    // This group already starts at the track's left end, so XOf gives a marker's x directly. The
    // cursor hangs on the bar itself and needs kTrackX added in Redraw.
    auto markers = movieparts::makeGroup("markers", kTrackX, 0);
    m_markerNodes = markers.get();
    bar->AddChild(markers);
    auto cursor = movieparts::makeBox("cursor", kTrackX, 16, 2, 34, kCursorColour);
    m_cursorNode = cursor.get();
    bar->AddChild(cursor);
    auto label = movieparts::makeText("time", "", kTrackX, 42, kTrackWidth, 18, 13,
                                      uikit::TextAlign::kCentre, movieparts::kDimTextColour);
    m_label = label.get();
    bar->AddChild(label);
    container->AddChild(bar);
    root.AddChild(container);

    AddMethod("SetInterfaceScale", [this](const Value* args, unsigned count) {
      const float scale = static_cast<float>(numberArg(args, count, 0, 1));
      movieparts::scaleAbout(*m_bar, scale, kWidth / 2, kHeight, kX, kY);
      return Value();
    });
    addMethod(*m_container, "PlayIntro", [this](const Value*, unsigned) { m_container->visible = true; });
    // Ending the drag here keeps a release that comes after hiding from sending the list.
    addMethod(*m_container, "PlayOutro", [this](const Value*, unsigned) {
      m_container->visible = false;
      m_drag = -1;
    });
    addMethod(*m_container, "ForceDumpWaypoints",
              [this](const Value*, unsigned) { SendList(callnames::kWaitBarList.name); });
    addMethod(*m_bar, "SetupWaypointList", [this](const Value* args, unsigned count) {
      SetupList(args, count);
    });
    addMethod(*m_bar, "EnterWPEditMode", [this](const Value*, unsigned) {
      m_waypointEdit = true;
      // OnMove tests m_drag and not m_waypointEdit, so a drag under way would go on moving its
      // marker if it were not ended here.
      m_drag = -1;
      Call(callnames::kWaitBarHintA.name);
    });
    addMethod(*m_bar, "ExitWPEditMode", [this](const Value*, unsigned) {
      m_waypointEdit = false;
    });
    addMethod(*m_bar, "EnableTutorialMode", [this](const Value*, unsigned) { m_tutorial = true; });
    addMethod(*m_bar, "DisableTutorialMode", [this](const Value*, unsigned) { m_tutorial = false; });
    // Works during waypoint editing too, where code 2004 does nothing.
    addMethod(*m_bar, "ExternalDeleteWaypoint", [this](const Value*, unsigned) { DeleteSelected(); });
    addMethod(*m_bar, "DeltaMoveSelectionStub", [this](const Value* args, unsigned count) {
      // Just the sign counts: 5 moves one marker on, and zero or less moves one back.
      StepSelection(numberArg(args, count, 0) > 0 ? 1 : -1);
    });
  }

 private:
  // The time the whole track stands for, with room left after the cursor and the last marker.
  // Markers up to 80 and the cursor at 20 give max(50, 25, 90) = 90. It changes with either of
  // them, so every marker's x can shift when one value does.
  std::int32_t Span() const {
    std::int32_t span = std::max(kMinSpan, m_cursor + 5);
    if (!m_markers.empty()) span = std::max(span, m_markers.back().pos + 10);
    return span;
  }
  float XOf(std::int32_t pos) const {
    return static_cast<float>(pos) * kTrackWidth / static_cast<float>(Span());
  }
  // The stage point's place on the track in tenths, clamped to it.
  std::int32_t PosAt(float stageX) const {
    const float local = (stageX - kX - kTrackX) / kTrackWidth;
    const float clamped = std::clamp(local, 0.0f, 1.0f);
    // The half rounds to the nearest tenth. With a span of 90, stage x 480 is 330 / 660 = 0.5 of
    // the track, and 45.5 is cut to 45, or 4.5 seconds.
    return static_cast<std::int32_t>(clamped * static_cast<float>(Span()) + 0.5f);
  }
  bool OnTrack(float x, float y) const {
    // Tests the whole panel, not the thin track line, so presses need not be exact. The 20 units
    // of margin at each side map to the track's ends through the clamp in PosAt.
    return x >= kX && x <= kX + kWidth && y >= kY && y <= kY + kHeight;
  }
  // The marker under the stage x, or -1.
  int MarkerAt(float stageX) const {
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
      // The area is 20 wide, twice the drawn marker, and centred on it: a marker at time 0 is hit
      // from 140 to 160. Where areas overlap, the earlier marker wins.
      const float left = kX + kTrackX + XOf(m_markers[i].pos) - kMarkerWidth;
      if (stageX >= left && stageX <= left + 2 * kMarkerWidth) return static_cast<int>(i);
    }
    return -1;
  }

  // Replaces all markers in the order given without sorting, so the list has to come in ascending
  // time: Span takes the last entry as the latest and MoveMarker clamps between neighbours. The
  // selection comes as an id and is kept as an index, -1 when no marker has that id. A drag is
  // dropped because its index belonged to the old list.
  void SetupList(const Value* args, unsigned count) {
    m_markers.clear();
    const Value list = count > 0 ? args[0] : Value();
    for (unsigned i = 0; i < list.GetArraySize(); ++i) {
      Value info, id, pos, flags;
      list.GetElement(i, info);
      info.GetMember("m_WayPointID", id);
      info.GetMember("m_WayPointPos", pos);
      info.GetMember("m_OrderFlags", flags);
      m_markers.push_back({static_cast<std::int32_t>(id.ToNumber()),
                           static_cast<std::int32_t>(pos.ToNumber()),
                           static_cast<std::int32_t>(flags.ToNumber())});
    }
    const std::int32_t selected = count > 1 ? static_cast<std::int32_t>(args[1].ToNumber()) : -1;
    m_selected = -1;
    for (std::size_t i = 0; i < m_markers.size(); ++i)
      if (m_markers[i].id == selected) m_selected = static_cast<int>(i);
    m_cursor = count > 2 ? static_cast<std::int32_t>(args[2].ToNumber()) : 0;
    m_drag = -1;
    Redraw();
  }

  // Rebuilds the marker boxes from scratch, since one changed time can alter Span and so move them
  // all. It has to follow each change of markers, selection or cursor. The label shows the
  // selected marker's time, or else the cursor's: 45 reads "4.5s".
  void Redraw() {
    while (!m_markerNodes->GetChildren().empty())
      m_markerNodes->RemoveChild(m_markerNodes->GetChildren().back().get());
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
      const bool selected = static_cast<int>(i) == m_selected;
      m_markerNodes->AddChild(movieparts::makeBox(
          "wp" + std::to_string(i), XOf(m_markers[i].pos) - kMarkerWidth / 2, kTrackY - 10,
          kMarkerWidth, kMarkerHeight, selected ? kSelectedColour : kMarkerColour));
    }
    m_cursorNode->matrix = uikit::Matrix2D::Translation(kTrackX + XOf(m_cursor) - 1, 16);
    const std::int32_t shown =
        m_selected >= 0 ? m_markers[static_cast<std::size_t>(m_selected)].pos : m_cursor;
    m_label->text = std::to_string(shown / 10) + "." + std::to_string(shown % 10) + "s";
  }

  Value ListValue() {
    Value array;
    CreateArray(array);
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
      Value info;
      CreateObject(info, "WaypointInfo", nullptr, 0);
      info.SetMember("m_WayPointID", Value(m_markers[i].id));
      info.SetMember("m_WayPointPos", Value(m_markers[i].pos));
      info.SetMember("m_OrderFlags", Value(m_markers[i].flags));
      array.SetElement(static_cast<unsigned>(i), info);
    }
    return array;
  }
  void SendList(const char* call) { Call(call, {ListValue()}); }

  // Reports a place once: a repeat with the same id and cursor is dropped, so small pointer moves
  // within one tenth do not flood the game. The id is -1 over free track.
  void Hover(std::int32_t id, bool canInsert, bool blocked) {
    if (id == m_hoverId && m_cursor == m_hoverCursor) return;
    m_hoverId = id;
    m_hoverCursor = m_cursor;
    Call(callnames::kWaitBarHover.name,
         {Value(id), Value(m_cursor), Value(canInsert), Value(false), Value(blocked)});
  }

  // Moves the marker to pos between its neighbours; the first never moves.
  void MoveMarker(int index, std::int32_t pos) {
    if (index <= 0 || index >= static_cast<int>(m_markers.size())) return;
    const std::size_t i = static_cast<std::size_t>(index);
    std::int32_t low = m_markers[i - 1].pos;
    // The last marker may go up to Span, which is at least 10 past it, so it can be carried
    // further move by move: from 80 to 90, then to 100. Clamping keeps the list in order, which
    // std::clamp itself needs, as low must not exceed high. Equal times are allowed.
    std::int32_t high = i + 1 < m_markers.size() ? m_markers[i + 1].pos : Span();
    m_markers[i].pos = std::clamp(pos, low, high);
  }

  bool OnPress(float x, float y) {
    if (!m_container->visible || !OnTrack(x, y)) return false;
    if (m_waypointEdit) return true;
    const int hit = MarkerAt(x);
    if (hit > 0) {
      m_drag = hit;
      m_selected = hit;
      Call(callnames::kWaitBarHintB.name);
      if (m_tutorial) Call(callnames::kWaitBarTutorial.name, {Value(0)});
      Redraw();
      return true;
    }
    // The press is taken without effect, so it does not fall through to an insert on top of the
    // first marker.
    if (hit == 0) return true;
    InsertAt(PosAt(x));
    return true;
  }

  bool OnMove(float x, float y) {
    if (!m_container->visible) return false;
    // Tested before OnTrack, so a drag goes on when the pointer leaves the bar. The cursor takes
    // the marker's clamped time, not the pointer's.
    if (m_drag > 0) {
      MoveMarker(m_drag, PosAt(x));
      m_cursor = m_markers[static_cast<std::size_t>(m_drag)].pos;
      Redraw();
      SendList(callnames::kWaitBarList.name);
      return true;
    }
    if (!OnTrack(x, y)) {
      // -2 marks the pointer as off the bar: the leaving call goes out once, and the next hover
      // differs from it and is sent.
      if (m_hoverId != -2) Call(callnames::kWaitBarHintC.name);
      m_hoverId = -2;
      return false;
    }
    m_cursor = PosAt(x);
    const int hit = MarkerAt(x);
    const bool blocked = !m_markers.empty() && m_cursor < m_markers.front().pos;
    Hover(hit >= 0 ? m_markers[static_cast<std::size_t>(hit)].id : -1, !m_waypointEdit && hit < 0,
          blocked);
    Redraw();
    return true;
  }

  bool OnRelease() {
    // Without a drag nothing is sent, but the release is still taken while the bar shows.
    if (m_drag <= 0) return m_container->visible;
    m_drag = -1;
    SendList(callnames::kWaitBarList.name);
    if (m_tutorial) Call(callnames::kWaitBarTutorial.name, {Value(2)});
    return true;
  }

  // Refuses a time at or before the first marker, so the new one lands at index 1 or later. It
  // goes after any marker of equal time: 30 put into 0, 30, 60 gets index 2. The new id is one
  // above the highest in use, so ids 3 and 7 give 8.
  void InsertAt(std::int32_t pos) {
    if (m_markers.empty() || pos <= m_markers.front().pos) return;
    std::int32_t id = 0;
    for (const Marker& marker : m_markers) id = std::max(id, marker.id + 1);
    auto at = std::find_if(m_markers.begin(), m_markers.end(),
                           [pos](const Marker& marker) { return marker.pos > pos; });
    // The insert may move the markers, so begin() is read after it.
    const auto inserted = m_markers.insert(at, Marker{id, pos, 0});
    m_selected = static_cast<int>(inserted - m_markers.begin());
    m_cursor = pos;
    Call(callnames::kWaitBarInsert.name, {Value(id), Value(pos)});
    if (m_tutorial) Call(callnames::kWaitBarTutorial.name, {Value(1)});
    Redraw();
  }

  // The id is read before the erase, as the index then means another marker. The last remaining
  // marker becomes selected: deleting index 1 of four selects index 2. Once that is marker 0,
  // further deletes do nothing.
  void DeleteSelected() {
    if (m_selected <= 0 || m_selected >= static_cast<int>(m_markers.size())) return;
    const std::int32_t id = m_markers[static_cast<std::size_t>(m_selected)].id;
    m_markers.erase(m_markers.begin() + m_selected);
    m_selected = static_cast<int>(m_markers.size()) - 1;
    Call(callnames::kWaitBarDelete.name, {Value(id)});
    Redraw();
  }

  void StepSelection(int step) {
    if (m_markers.empty()) return;
    const int last = static_cast<int>(m_markers.size()) - 1;
    // With nothing selected, a step either way picks the first marker. At the ends the selection
    // stays put and does not wrap round.
    m_selected = std::clamp(m_selected < 0 ? 0 : m_selected + step, 0, last);
    m_cursor = m_markers[static_cast<std::size_t>(m_selected)].pos;
    Hover(m_markers[static_cast<std::size_t>(m_selected)].id, false, false);
    Redraw();
  }

  bool OnCode(std::uint32_t code) {
    if (!m_container->visible) return false;
    switch (code) {
      case 2001:
      case 2002:
        // One press moves the marker a tenth of a second. The code is taken even when nothing may
        // move.
        if (m_waypointEdit || m_selected <= 0) return true;
        MoveMarker(m_selected, m_markers[static_cast<std::size_t>(m_selected)].pos +
                                   (code == 2001 ? -1 : 1));
        m_cursor = m_markers[static_cast<std::size_t>(m_selected)].pos;
        Redraw();
        SendList(callnames::kWaitBarList.name);
        return true;
      case 2003:
        if (!m_waypointEdit) InsertAt(m_cursor);
        return true;
      case 2004:
        if (!m_waypointEdit) DeleteSelected();
        return true;
      case 2005:
        SendList(callnames::kWaitBarListDone.name);
        if (m_tutorial) Call(callnames::kWaitBarTutorial.name, {Value(2)});
        return true;
      case 2006: StepSelection(1); return true;
      case 2007: StepSelection(-1); return true;
      case 13:
        if (m_selected >= 0)
          Call(callnames::kWaitBarChoose.name, {Value(m_markers[static_cast<std::size_t>(m_selected)].id)});
        return true;
      // Changes nothing here; the bar stays up until the game calls PlayOutro.
      case 27: Call(callnames::kWaitBarLeave.name); return true;
      default: return false;
    }
  }

  DisplayNode* m_container = nullptr;
  DisplayNode* m_bar = nullptr;
  DisplayNode* m_markerNodes = nullptr;
  DisplayNode* m_cursorNode = nullptr;
  DisplayNode* m_label = nullptr;
  std::vector<Marker> m_markers;
  // An index into m_markers, not an id; -1 for none.
  int m_selected = -1;
  // The index being dragged. It is above 0 during a drag, as marker 0 cannot be taken hold of.
  int m_drag = -1;
  std::int32_t m_cursor = 0;
  std::int32_t m_hoverId = -2;
  std::int32_t m_hoverCursor = -1;
  bool m_waypointEdit = false;
  bool m_tutorial = false;
};

}  // namespace

void registerWaitBarMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<WaitBarMovie>(registry, WaitBarInterface_c::kMoviePath);
}
