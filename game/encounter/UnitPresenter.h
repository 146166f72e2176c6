// UnitPresenter: what shows the units of a world on screen each frame. The
// world is simulated below everything that draws, so the drawing side hands
// itself to WorldState::syncUnitPresentation. What it does is view state: it
// never changes what the simulation reads.
#pragma once

class Player;

class UnitPresenter {
 public:
  // Whether the pass is held this frame (the computer opponent's planner is
  // busy, or a map preview is shown).
  virtual bool isUnitPresentationHeld() const = 0;
  // Stamps the unit's model (making it first when the unit has none), hides
  // or shows it, and has it follow the unit and take on its colour and fade.
  virtual void showUnitModel(Player& unit, bool hidden) = 0;
  // Refreshes the unit's plan overlay and its glow with the class icon.
  virtual void showUnitOverlays(Player& unit) = 0;

 protected:
  ~UnitPresenter() = default;
};
