// The main HUD: the timeline along the bottom (previous and next turn with
// the turn label, play/pause, restart, eject, the track with the timer and
// the turn's start and end), the four command buttons on the right and the
// panel of in-game messages at the top with the speaker's name.
#include <memory>
#include <string>

#include "game/ui/hud/HUDInterface.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::addMethod;
using movieparts::boolArg;
using movieparts::CallButton;
using movieparts::makeBox;
using movieparts::makeGroup;
using movieparts::makeText;
using movieparts::numberArg;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;

// At scale 1 the timeline ends at 472 + 64 = 536, which is the line PlaceTimeline scales it about.
constexpr float kTimelineX = 160, kTimelineY = 472, kTimelineWidth = 640, kTimelineHeight = 64;
// Full width of the fill at position 1. The track starts at 8 and ends at 568, just before the
// timer at 572.
constexpr float kTrackWidth = 560;
constexpr float kButtonsX = 836, kButtonsY = 280, kButtonStep = 44;
constexpr float kButtonWidth = 112, kButtonHeight = 36;
constexpr std::uint32_t kModeColour = 0xFF3C5A78u;

// Build makes the timeline, the command buttons and the message panel, then adds the methods the
// game drives them with. Buttons raise calls and mostly leave the display alone; the game answers
// by calling the methods that change captions, colours and visibility. The node tree owns all
// widgets, and the members and lambdas hold plain pointers or references into it.
class MainHUDMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    BuildTimeline(root);
    BuildCommandButtons(root);
    BuildMessagePanel(root);
    // A way back to the timeline once it is hidden. The button starts hidden because the timeline
    // is showing, and UpdatePlaybackButton decides from then on.
    auto playback = std::make_shared<CallButton>("playback", 120, 28, "ShowTimebar", "Playback");
    playback->matrix = uikit::Matrix2D::Translation(8, 508);
    playback->visible = false;
    m_playback = playback.get();
    root.AddChild(playback);

    // Called without an argument this shows the timeline. The playback button depends on it and
    // has to be updated afterwards.
    AddMethod("EnableTimeBar", [this](const Value* args, unsigned count) {
      m_timeline->visible = boolArg(args, count, 0, true);
      UpdatePlaybackButton();
      return Value();
    });
    AddMethod("EnableTimeReadout", [this](const Value* args, unsigned count) {
      m_time->visible = boolArg(args, count, 0, true);
      return Value();
    });
    // The scale is stored before placing, so that a later collapse keeps it. A missing argument
    // means 1.
    AddMethod("SetTimelineScale", [this](const Value* args, unsigned count) {
      m_timelineScale = static_cast<float>(numberArg(args, count, 0, 1));
      PlaceTimeline();
      return Value();
    });
    AddMethod("SetCommandButtonsScale", [this](const Value* args, unsigned count) {
      m_buttonScale = static_cast<float>(numberArg(args, count, 0, 1));
      PlaceButtons();
      return Value();
    });
    // Argument 0 is the turn's label, 1 enables the previous button and 2 the next one.
    AddMethod("SetPrevNextTurns", [this](const Value* args, unsigned count) {
      m_turnLabel->text = stringArg(args, count, 0);
      m_prev->SetEnabled(boolArg(args, count, 1));
      m_next->SetEnabled(boolArg(args, count, 2));
      return Value();
    });
    AddMethod("SetTurnStartEndStrings", [this](const Value* args, unsigned count) {
      m_startLabel->text = stringArg(args, count, 0);
      m_endLabel->text = stringArg(args, count, 1);
      return Value();
    });
    // True shows "Pause" and false "Play". A click does not switch the caption, so the game has to
    // call this after each change.
    AddMethod("SetPlayPaused", [this](const Value* args, unsigned count) {
      m_playPause->SetText(boolArg(args, count, 0) ? "Pause" : "Play");
      return Value();
    });
    // Accepts the call and changes nothing.
    AddMethod("SetIndicatorStrings", [](const Value*, unsigned) { return Value(); });
    AddMethod("showIM", [this](const Value* args, unsigned count) {
      // Argument 1 is the preferred speaker name, with argument 0 standing in when it is empty.
      // Argument 2 is the message; argument 3 is not read.
      const std::string name = stringArg(args, count, 1);
      m_speaker->text = name.empty() ? stringArg(args, count, 0) : name;
      m_message->text = stringArg(args, count, 2);
      // A tutorial's messages cannot be skipped.
      m_skip->visible = !boolArg(args, count, 4);
      // Argument 5 sets the panel's fourth colour multiplier, or 1 if left out. It is set on each
      // message, so a value from an earlier one does not linger.
      m_panel->cxform.mul[3] = static_cast<float>(numberArg(args, count, 5, 1));
      m_panel->visible = true;
      // Follows the change of visibility, because the playback button gives way to an open
      // message.
      UpdatePlaybackButton();
      return Value();
    });
    AddMethod("hideIM", [this](const Value*, unsigned) {
      m_panel->visible = false;
      UpdatePlaybackButton();
      return Value();
    });
    // "Show" collapses the HUD to its timeline, "Hide" brings the buttons back.
    AddMethod("Show", [this](const Value*, unsigned) {
      SetCollapsed(true);
      return Value();
    });
    AddMethod("Hide", [this](const Value*, unsigned) {
      SetCollapsed(false);
      return Value();
    });
  }

 private:
  // Builds the bar with its buttons in the top part and the track, fill and labels below.
  // "SetTimeline" is added to the timeline node itself rather than to the movie.
  void BuildTimeline(DisplayNode& root) {
    auto timeline = makeGroup("TimelineMainInst", kTimelineX, kTimelineY);
    m_timeline = timeline.get();
    timeline->AddChild(makeBox("bg", 0, 0, kTimelineWidth, kTimelineHeight, movieparts::kPanelColour));
    m_prev = AddButton(*timeline, "prev", 8, 6, 40, 24, "PrevTurn", "<");
    auto label = makeText("turnLabel", "", 52, 8, 120, 22, 15, uikit::TextAlign::kCentre);
    m_turnLabel = label.get();
    timeline->AddChild(label);
    m_next = AddButton(*timeline, "next", 176, 6, 40, 24, "NextTurn", ">");
    m_playPause = AddButton(*timeline, "playPause", 232, 6, 80, 24, "PlayPause", "Play");
    AddButton(*timeline, "restart", 320, 6, 80, 24, "RestartTurn", "Restart");
    // Raises the call without hiding the bar; that happens when the game calls "EnableTimeBar"
    // with false.
    AddButton(*timeline, "eject", 552, 6, 80, 24, "HideTimebar", "Eject");
    timeline->AddChild(makeBox("track", 8, 36, kTrackWidth, 8, 0xFF404850u));
    // Lies over the track from the same left edge with no width until "SetTimeline" gives it one.
    auto fill = makeBox("fill", 8, 36, 0, 8, 0xFFE8B040u);
    m_fill = fill.get();
    timeline->AddChild(fill);
    auto time = makeText("timeLabel", "0.0s", 572, 32, 64, 16, 13, uikit::TextAlign::kRight);
    m_time = time.get();
    timeline->AddChild(time);
    auto start = makeText("startLabel", "", 8, 46, 80, 14, 11, uikit::TextAlign::kLeft,
                          movieparts::kDimTextColour);
    m_startLabel = start.get();
    timeline->AddChild(start);
    auto end = makeText("endLabel", "", 488, 46, 80, 14, 11, uikit::TextAlign::kRight,
                        movieparts::kDimTextColour);
    m_endLabel = end.get();
    timeline->AddChild(end);
    addMethod(*timeline, "SetTimeline", [this](const Value* args, unsigned count) {
      double position = numberArg(args, count, 0);
      // Clamped to 0 to 1 so that the fill stays within the track: 0.25 gives a width of 140, and
      // 1.5 counts as 1 and gives 560.
      position = position < 0 ? 0 : position > 1 ? 1 : position;
      m_fill->width = static_cast<float>(position) * kTrackWidth;
      m_time->text = stringArg(args, count, 1);
    });
    root.AddChild(timeline);
  }

  // Makes four containers, one per slot, each with its button and its own methods. Names such as
  // "EnableButton" occur in two containers, so a method must be called on the right one.
  void BuildCommandButtons(DisplayNode& root) {
    DisplayNode& command = AddContainer(root, "i_CommandButtonContainer", 0);
    CallButton* commandButton =
        AddButton(command, "button", 0, 0, kButtonWidth, kButtonHeight, "CommandButtonPress", "Command");
    addMethod(command, "EnableCommandButton", [commandButton](const Value* args, unsigned count) {
      commandButton->SetEnabled(boolArg(args, count, 0));
    });
    addMethod(command, "SetButtonIconType", [commandButton](const Value* args, unsigned count) {
      const std::string icon = stringArg(args, count, 0);
      // An empty icon name brings back the default caption.
      commandButton->SetText(icon.empty() ? "Command" : icon);
    });
    // Mode 1 colours the button; other modes restore the idle colour.
    addMethod(command, "SetMainCommandButtonMode", [commandButton](const Value* args, unsigned count) {
      commandButton->Background().colour =
          numberArg(args, count, 0) == 1 ? kModeColour : uikit::Widget::kIdleColour;
    });
    // The captured reference names the node in the tree, not a local of this function, so it stays
    // valid after the return for as long as the node does.
    addMethod(command, "EnableCommandButtonControl", [&command](const Value* args, unsigned count) {
      command.visible = boolArg(args, count, 0);
    });

    DisplayNode& lock = AddContainer(root, "i_LockButtonContainer", 1);
    CallButton* lockButton =
        AddButton(lock, "button", 0, 0, kButtonWidth, kButtonHeight, "LockButtonPressed", "Lock");
    // Showing acts on the container and enabling on the button inside it, so a lock button can be
    // visible but disabled.
    addMethod(lock, "ShowLockButton", [&lock](const Value* args, unsigned count) {
      lock.visible = boolArg(args, count, 0);
    });
    addMethod(lock, "EnableLockButton", [lockButton](const Value* args, unsigned count) {
      lockButton->SetEnabled(boolArg(args, count, 0));
    });
    addMethod(lock, "SetLockButtonMode", [lockButton](const Value* args, unsigned count) {
      lockButton->SetText(numberArg(args, count, 0) == 1 ? "Unlock" : "Lock");
    });

    DisplayNode& confirm = AddContainer(root, "i_ConfirmContainer", 2);
    CallButton* confirmButton =
        AddButton(confirm, "button", 0, 0, kButtonWidth, kButtonHeight, "ConfirmButtonPress", "Done");
    // Sits left of the confirm button with a gap of 8: from -64 to -8. As a child of the same
    // container it moves, scales and hides with it.
    CallButton* autoBid = AddButton(confirm, "autoBid", -64, 0, 56, kButtonHeight, "AutoBid", "Auto");
    autoBid->visible = false;
    addMethod(confirm, "EnableButton", [confirmButton](const Value* args, unsigned count) {
      confirmButton->SetEnabled(boolArg(args, count, 0));
    });
    // Mode 1 reads "Confirm", mode 2 "Bid" and others "Done". The auto button shows in mode 2 and
    // is hidden again by a change to another mode.
    addMethod(confirm, "SetConfirmButtonMode", [confirmButton, autoBid](const Value* args, unsigned count) {
      const int mode = static_cast<int>(numberArg(args, count, 0));
      confirmButton->SetText(mode == 1 ? "Confirm" : mode == 2 ? "Bid" : "Done");
      autoBid->visible = mode == 2;
    });
    addMethod(confirm, "EnableButtonControl", [&confirm](const Value* args, unsigned count) {
      confirm.visible = boolArg(args, count, 0);
    });

    DisplayNode& undo = AddContainer(root, "i_UndoContainer", 3);
    CallButton* undoButton =
        AddButton(undo, "button", 0, 0, kButtonWidth, kButtonHeight, "UndoButtonPress", "Undo");
    addMethod(undo, "EnableButton", [undoButton](const Value* args, unsigned count) {
      undoButton->SetEnabled(boolArg(args, count, 0));
    });
    // Mode 1 reads "Undo", others "Clear".
    addMethod(undo, "SetUndoButtonMode", [undoButton](const Value* args, unsigned count) {
      undoButton->SetText(numberArg(args, count, 0) == 1 ? "Undo" : "Clear");
    });
  }

  // Builds the panel hidden; "showIM" fills and shows it, "hideIM" hides it again. Its two buttons
  // just raise calls, so the panel stays until the game answers.
  void BuildMessagePanel(DisplayNode& root) {
    auto panel = makeGroup("imPanel", 180, 12);
    m_panel = panel.get();
    panel->visible = false;
    panel->AddChild(makeBox("bg", 0, 0, 600, 124, movieparts::kPanelColour));
    panel->AddChild(makeBox("accent", 0, 0, 4, 124, 0xFFE8B040u));
    auto speaker = makeText("speaker", "", 14, 8, 572, 22, 17, uikit::TextAlign::kLeft, 0xFFE8B040u);
    m_speaker = speaker.get();
    panel->AddChild(speaker);
    auto message = makeText("message", "", 14, 34, 572, 52, 15);
    // The message can run over several lines in its 52 high box, unlike the one-line speaker name.
    message->format.wrap = true;
    m_message = message.get();
    panel->AddChild(message);
    // Kept in a member because "showIM" hides it for some messages.
    m_skip = AddButton(*panel, "skip", 384, 92, 96, 24, "HIDE_IM", "Skip");
    AddButton(*panel, "nextIM", 488, 92, 96, 24, "NEXT_IM", "Next");
    root.AddChild(panel);
  }

  // The parent keeps the button alive; the returned pointer is for later changes and must not be
  // deleted.
  static CallButton* AddButton(DisplayNode& parent, const char* name, float x, float y, float width,
                               float height, const char* call, const char* label) {
    auto button = std::make_shared<CallButton>(name, width, height, call, label);
    button->matrix = uikit::Matrix2D::Translation(x, y);
    CallButton* made = button.get();
    parent.AddChild(button);
    return made;
  }

  // The slot gives both the place in the column and the index in m_buttons, so it must be from 0
  // to 3. All four slots have to be filled before PlaceButtons runs, as it uses each without a
  // null test.
  DisplayNode& AddContainer(DisplayNode& root, const char* name, int slot) {
    DisplayNode& container = root.AddChild(makeGroup(name, kButtonsX, kButtonsY + kButtonStep * slot));
    m_buttons[slot] = &container;
    return container;
  }

  // The timeline scales about its bottom middle, the buttons about the
  // right edge of their column.
  void PlaceTimeline() {
    // The pivot is 320, 64 in the timeline. Collapsing lowers the whole bar by 28, from 472 to
    // 500, whatever the scale.
    movieparts::scaleAbout(*m_timeline, m_timelineScale, kTimelineWidth / 2, kTimelineHeight,
                           kTimelineX, kTimelineY + (m_collapsed ? 28.0f : 0.0f));
  }
  void PlaceButtons() {
    for (int slot = 0; slot < 4; ++slot) {
      const float y = kButtonsY + kButtonStep * slot;
      // The pivot's y is 88, 44, 0 and -44 for slots 0 to 3, which is the same screen point, 948,
      // 368, for all. The column therefore shrinks as one: at scale 0.5 the first button's top
      // moves from 280 to 324 and the last one's from 412 to 390.
      movieparts::scaleAbout(*m_buttons[slot], m_buttonScale, kButtonWidth, kButtonsY - y + kButtonStep * 2,
                             kButtonsX, y);
    }
  }

  void SetCollapsed(bool collapsed) {
    // The game hides the buttons' controls itself; the timeline drops to
    // its track.
    m_collapsed = collapsed;
    // Uses the new state, so it has to come after the assignment.
    PlaceTimeline();
    // Reported on each collapse, even a repeated one; bringing the buttons back reports nothing.
    if (collapsed) Call("Hidden");
  }

  // The button shows while both the timeline and the message panel are hidden. Code that changes
  // either one's visibility must call this afterwards.
  void UpdatePlaybackButton() { m_playback->visible = !m_timeline->visible && !m_panel->visible; }

  DisplayNode* m_timeline = nullptr;
  DisplayNode* m_fill = nullptr;
  DisplayNode* m_time = nullptr;
  DisplayNode* m_turnLabel = nullptr;
  DisplayNode* m_startLabel = nullptr;
  DisplayNode* m_endLabel = nullptr;
  CallButton* m_prev = nullptr;
  CallButton* m_next = nullptr;
  CallButton* m_playPause = nullptr;
  CallButton* m_playback = nullptr;
  // The containers, not the buttons inside them, by slot: command, lock, confirm and undo.
  DisplayNode* m_buttons[4] = {};
  DisplayNode* m_panel = nullptr;
  DisplayNode* m_speaker = nullptr;
  DisplayNode* m_message = nullptr;
  CallButton* m_skip = nullptr;
  // The scales and the collapsed state are stored apart, so PlaceTimeline and PlaceButtons can
  // work out positions afresh instead of adding to earlier ones.
  float m_timelineScale = 1;
  float m_buttonScale = 1;
  bool m_collapsed = false;
};

}  // namespace

void registerMainHUDMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<MainHUDMovie>(registry, HUDInterface_c::kMoviePath);
}
