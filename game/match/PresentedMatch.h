// PresentedMatch: what the view that shows a match asks of the match and the
// few view states it leaves there (the camera switch's saved camera, the
// kill-camera flag). The match manager implements it; the presentation
// reaches the match only through it and MatchPresentation, never through the
// manager's own header.
#pragma once

#include <cstdint>

#include "game/encounter/PlaneTypes.h"

namespace qvl {
class Aabb_c;
}  // namespace qvl
class Encounter;
class KillCameraRig;
struct KillCamView_s;
class PlanEditor;
class Player;
class Trigger;

class PresentedMatch {
 public:
  // The camera target the camera switch keeps: a point with 1.0 as fourth
  // value.
  struct CameraTarget_s {
    float x;
    float y;
    float z;
    float w;
  };
  // The running match manager, or null.
  static PresentedMatch* current();

  // --- The cameras -----------------------------------------------------------
  // The level's play area, or null.
  virtual Trigger* getGameZone() const = 0;
  // The game zone as a box from (x, 0, y) to (x + w, 100, y + h); false
  // without a game zone.
  virtual bool getGameZoneBox(qvl::Aabb_c& box) const = 0;
  // The plan editor whose selection the cameras follow, or null.
  virtual PlanEditor* getPresentedPlanEditor() const = 0;
  // Whether the in-game pause menu is up.
  virtual bool isInGamePauseShown() const = 0;
  virtual void setKillCameraFlags(bool on) = 0;
  virtual bool getKillCameraFlag() const = 0;
  virtual CameraTarget_s getSavedCameraTarget() const = 0;
  virtual float getSavedCameraDistance() const = 0;
  virtual void setSavedCamera(float x, float y, float z, float distance) = 0;
  // The kill finder: true when a kill to show was found.
  virtual bool pickKillCameraSubject(int mode, int unitParameter, bool exact,
                                     std::uint8_t flag) = 0;
  // How many attempts the kill finder may make.
  virtual std::int32_t getUnitCount() const = 0;
  // One frame of the kill-camera shot's director: the view of the camera
  // in view (view.distance comes in as the camera's distance), after
  // frameSeconds of the view's clock.
  virtual void directKillCam(KillCameraRig& camera, KillCamView_s& view, float frameSeconds) = 0;
  virtual void goToPreviousTurn(bool resume) = 0;
  // Gives the view the game zone's bounds.
  virtual void updateWorldBounds() = 0;

  // --- The intro camera --------------------------------------------------------
  // Whether the front end shows a level preview.
  virtual bool isMapPreviewShown() const = 0;
  // Whether playback waits for the intro camera and starts when it ends.
  virtual bool isPlaybackAtIntro() const = 0;
  virtual void setIntroDone() = 0;
  virtual void goToTime(float t) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;

  // --- The render view ---------------------------------------------------------
  // Whether the match plays (its playing flag): the view eases to the colours
  // of play then, else to those of the menus.
  virtual bool isPlaybackPlaying() const = 0;
  // How many in-game messages hold the input: the wheel does not zoom while
  // one does.
  virtual std::int32_t getOpenIMCount() const = 0;

  // --- The visual styles -------------------------------------------------------
  // 0 skirmish, 1 campaign mission, 2 tutorial, 3 online match.
  virtual std::int32_t getMatchType() const = 0;
  // The theme of the match settings, which chooses an online match's style.
  virtual std::int32_t getLevelStyleIndex() const = 0;

  // --- The walls ---------------------------------------------------------------
  // The encounter shown (its rooms and zones), or null.
  virtual Encounter* getPresentedEncounter() const = 0;
  // --- Unit models and the world cursor -----------------------------------------
  // The unit's colour (RGBA), as the match colours it.
  virtual Colour4 getUnitColour(const Player& unit) const = 0;
  // Whether the computer opponent's planner is busy (the units are not
  // presented meanwhile).
  virtual bool isPlannerBusy() const = 0;
  // Whether a match is loaded (the in-match flag).
  virtual bool isInMatch() const = 0;
  // Whether the slide flag is set (the plain mode's cursor becomes the
  // slide cursor).
  virtual bool isSlideShown() const = 0;

 protected:
  ~PresentedMatch() = default;
};
